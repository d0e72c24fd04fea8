// One main for every test program: builds the Qt application object first.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#ifdef QUIBRA_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    // Tests never touch a real Files folder.
    QTemporaryDir files;
    if (qEnvironmentVariableIsEmpty("QUIBRA_FILES"))
        qputenv("QUIBRA_FILES", files.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
