#pragma once
// Flash viewer windows that open nowhere: records what was asked, reports the
// problem it is told to.

#include "platform/FlashViewer.h"

#include <QList>

namespace quibra::test {

class FakeFlashLauncher final : public platform::FlashViewerLauncher {
public:
    struct Opened {
        QString caption;
        QUrl movie;
    };

    Problem problem() const override { return problemNow; }
    bool openViewer(const QString& caption, const QUrl& movie) override
    {
        if (!starts)
            return false;
        opened.append({caption, movie});
        return true;
    }
    // As a viewer that ended badly reports itself.
    void fail(Problem problem) { emit viewerFailed(problem); }

    Problem problemNow = Problem::None;
    bool starts = true;
    QList<Opened> opened;
};

}  // namespace quibra::test
