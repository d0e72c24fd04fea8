#pragma once
// What the client asks of the desktop around it.

#include <QRect>
#include <QString>

namespace quibra::platform {

class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens an address with the desktop's default handler.
    virtual bool openAddress(const QString& address) = 0;
    // The work area of the primary screen (without task bars and panels).
    virtual QRect workArea() const = 0;
};

}  // namespace quibra::platform
