#pragma once
// The main of a Google Benchmark program whose cases need a QApplication:
// offscreen unless the environment names a platform.

#include <QApplication>

#include <benchmark/benchmark.h>

namespace quibra::bench {

inline int runQtBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quibra::bench
