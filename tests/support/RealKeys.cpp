#include "support/RealKeys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace
{
void send (Display* display, ::Window window, int type, unsigned keycode, Time time)
{
    XEvent event {};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow (display);
    event.xkey.time = time;
    event.xkey.same_screen = True;
    event.xkey.keycode = keycode;
    XSendEvent (display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    XFlush (display);
}
} // namespace

void pressRealReturn (juce::Component& inWindow)
{
    auto* peer = inWindow.getPeer();
    auto* display = XOpenDisplay (nullptr);
    if (peer == nullptr || display == nullptr)
        return;

    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    const auto keycode = XKeysymToKeycode (display, XK_Return);
    auto* messages = juce::MessageManager::getInstance();

    // The release at a later time than the press, so that it is not taken for a key repeat.
    send (display, window, KeyPress, keycode, 1000);
    messages->runDispatchLoopUntil (50);
    send (display, window, KeyRelease, keycode, 1100);
    messages->runDispatchLoopUntil (50);
    XCloseDisplay (display);
}
