#pragma once
// A desktop with a work area set by the test that records the addresses it
// was asked to open.

#include "platform/Desktop.h"

#include <QStringList>

namespace quibra::test {

class FakeDesktop final : public platform::Desktop {
public:
    bool openAddress(const QString& address) override
    {
        opened.append(address);
        return true;
    }
    QRect workArea() const override { return area; }
    bool isClientActive() const override { return active; }

    // A 1280 x 800 screen with a 40-pixel panel at the bottom.
    QRect area{0, 0, 1280, 760};
    QStringList opened;
    // Whether the client's window is in front (set by the test).
    bool active = true;
};

}  // namespace quibra::test
