#pragma once
// What the client asks of the desktop around it.

#include <QRect>
#include <QString>
#include <QUrl>

namespace quibra::platform {

// Whether `address` may go to the desktop: http and https addresses with a
// host, and "www." addresses taken as https; never a local file, a script or
// a bare word. `out` (when given) receives the address to open.
bool isOpenableAddress(const QString& address, QUrl* out = nullptr);

class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens a web address with the desktop's default handler; false for any
    // address isOpenableAddress refuses.
    virtual bool openAddress(const QString& address) = 0;
    // The work area of the primary screen (without task bars and panels).
    virtual QRect workArea() const = 0;
    // Whether one of the client's windows is the active window: what is
    // shown there is seen, so nothing else asks for the user's attention.
    virtual bool isClientActive() const = 0;
};

}  // namespace quibra::platform
