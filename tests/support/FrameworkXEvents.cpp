// Gets the framework to work off X events already in its queue, by sending its window a harmless
// message over a second, short-lived connection and then running the message loop. The define
// stands before the includes because it decides whether JUCE's headers bring in the X ones.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "support/FrameworkXEvents.h"

#include "support/UnderSanitizer.h"

void wakeFrameworkConnection (juce::ComponentPeer& peer)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;

    XClientMessageEvent wake {};
    wake.type = ClientMessage;
    wake.window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    wake.message_type = XInternAtom (display, "ZURE_TEST_WAKE", False);
    wake.format = 32;
    XSendEvent (display, wake.window, False, NoEventMask, (XEvent*) &wake);
    // Waits until the server has handled the send before the connection closes.
    XSync (display, False);
    XCloseDisplay (display);
}

void settleFrameworkXEvents (juce::ComponentPeer& peer)
{
    auto* frameworkDisplay = juce::XWindowSystem::getInstance()->getDisplay();
    if (frameworkDisplay == nullptr)
        return;

    // At about 5 ms a round this gives up after roughly one second, or six in a sanitized build.
    constexpr int attempts = underSanitizer ? 1200 : 200;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        int queued = 0;
        {
            // Held only for the count, so the lock is free again when the message loop runs.
            juce::XWindowSystemUtilities::ScopedXLock lock;
            // QueuedAlready counts what Xlib has already taken in, without reading from the
            // connection.
            queued = XEventsQueued (frameworkDisplay, QueuedAlready);
        }
        if (queued == 0)
            return;

        wakeFrameworkConnection (peer);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}
