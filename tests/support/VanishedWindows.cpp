/*
 * Installs an X error handler that swallows BadWindow errors and hands other errors to the handler
 * that was there before.
 */
#include "support/VanishedWindows.h"

#include <X11/Xlib.h>

namespace
{
XErrorHandler previousHandler = nullptr;

int ignoreVanishedWindows (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return previousHandler != nullptr ? previousHandler (display, error) : 0;
}
} // namespace

void tolerateVanishedWindows()
{
    previousHandler = XSetErrorHandler (ignoreVanishedWindows);
}
