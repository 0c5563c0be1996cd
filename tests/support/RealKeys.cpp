#include "support/RealKeys.h"

#include "support/FrameworkXEvents.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// X11 names its event type KeyPress, which hides the framework's class of that name.
#pragma push_macro ("KeyPress")
#undef KeyPress
static bool returnIsDown()
{
    return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::returnKey);
}
#pragma pop_macro ("KeyPress")

void pressRealReturn (juce::Component& inWindow)
{
    auto* peer = inWindow.getPeer();
    auto* display = XOpenDisplay (nullptr);
    if (peer == nullptr || display == nullptr)
        return;

    // The server's own test extension types the key, as a keyboard would: the server's key state
    // goes down and up with it, so no focus change or key-map report in between can take it back,
    // which a sent event's can. The key goes where the input focus is.
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus (display, &focused, &revert);
    if (focused != window)
        XSetInputFocus (display, window, RevertToParent, CurrentTime);

    const auto keycode = XKeysymToKeycode (display, XK_Return);
    // A tap, however long a busy machine takes to deliver it: the server must not repeat the key
    // while it is down, which would make the framework take the release for part of a repeat.
    XKeyboardState previous {};
    XGetKeyboardControl (display, &previous);
    const bool repeated = (previous.auto_repeats[keycode / 8] & (1 << (keycode % 8))) != 0;
    const auto setRepeat = [&] (bool on) {
        XKeyboardControl control {};
        control.key = keycode;
        control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
        XChangeKeyboardControl (display, KBKey | KBAutoRepeatMode, &control);
    };
    setRepeat (false);
    auto* messages = juce::MessageManager::getInstance();
    // Each change is let in before the next is typed.
    const auto type = [&] (bool down) {
        XTestFakeKeyEvent (display, keycode, down ? True : False, CurrentTime);
        XFlush (display);
        for (int i = 0; i < 200 && returnIsDown() != down; ++i)
        {
            messages->runDispatchLoopUntil (10);
            // On a busy machine the key itself may be what the framework's round trips took in.
            if (i % 10 == 9)
                wakeFrameworkConnection (*peer);
        }
        messages->runDispatchLoopUntil (20);
    };
    type (true);
    type (false);
    setRepeat (repeated);
    XCloseDisplay (display);
}
