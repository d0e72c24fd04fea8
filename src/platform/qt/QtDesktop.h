/*
 * Declares the Qt implementation of the Desktop interface, which keeps no state of its own.
 */
#pragma once

#include "platform/Desktop.h"

namespace quibra::platform::qt {

class QtDesktop final : public Desktop {
public:
    bool openAddress(const QString& address) override;
    QRect workArea() const override;
    bool isClientActive() const override;
};

}  // namespace quibra::platform::qt
