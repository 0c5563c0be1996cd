// zure_close_window: asks an X11 application to close one of its windows the way a window
// manager does when the user clicks the close button, so the application shuts down normally.
//
// usage: zure_close_window "<title text>" [timeoutSeconds]
// Exit status: 0 when the request was sent, 1 when no matching window appeared in time,
// 2 on a bad command line or when no display can be opened.
//
// It creates the WM_PROTOCOLS and WM_DELETE_WINDOW atoms as soon as it connects and then reports
// "waiting". On a desktop the window manager has created them long before any application
// starts; on a bare X server (Xvfb without a window manager) they do not exist yet, and toolkits
// that only look atoms up at start-up (JUCE does) would never recognise the close request. So on
// such a server, start this first and the application after "waiting" was printed.

#include "WindowFinder.h"

#include <X11/Xlib.h>
#include <unistd.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
constexpr double defaultTimeoutSeconds = 20.0;
// How long after its request the window is watched and its application nudged.
constexpr double nudgeSeconds = 5.0;

struct CloseProtocol
{
    explicit CloseProtocol (Display* display)
        : protocols (XInternAtom (display, "WM_PROTOCOLS", False)),
          deleteWindow (XInternAtom (display, "WM_DELETE_WINDOW", False))
    {
        XSync (display, False);
    }

    const Atom protocols;
    const Atom deleteWindow;
};

bool declaresDeleteWindow (Display* display, Window window, const CloseProtocol& protocol)
{
    Atom* atoms = nullptr;
    int count = 0;
    bool found = false;

    if (XGetWMProtocols (display, window, &atoms, &count) != 0)
        found = std::find (atoms, atoms + count, protocol.deleteWindow) != atoms + count;

    if (atoms != nullptr)
        XFree (atoms);

    return found;
}

void sendDeleteRequest (Display* display, Window window, const CloseProtocol& protocol)
{
    // An empty event mask delivers the message to the client that created the window.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocol.protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) protocol.deleteWindow;
    event.xclient.data.l[1] = CurrentTime;

    XSendEvent (display, window, False, NoEventMask, &event);
    XSync (display, False);
}

/** The framework's event loop reads its connection only when new bytes arrive on it: a request
    that one of its own round trips has already taken in waits for the next arrival, which on a
    desktop is soon (pointer motion, focus, the window manager) and on a bare test server may be
    never. Until the window is gone, this sends an event nobody acts on now and then, as a
    desktop's traffic would; the request itself is sent once. */
void nudgeUntilGone (Display* display, Window window, double seconds)
{
    XEvent nudge {};
    nudge.xclient.type = ClientMessage;
    nudge.xclient.window = window;
    nudge.xclient.message_type = XInternAtom (display, "ZURE_CLOSE_WINDOW_NUDGE", False);
    nudge.xclient.format = 32;

    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (250));
        XWindowAttributes attributes;
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return;
        XSendEvent (display, window, False, NoEventMask, &nudge);
        XSync (display, False);
    }
}

// Windows of a starting application may disappear between being listed and being queried; the
// default handler would end the program on the resulting BadWindow errors.
int ignoreVanishedWindows (Display*, XErrorEvent*) { return 0; }

bool parseTimeout (const char* text, double& seconds)
{
    char* end = nullptr;
    seconds = std::strtod (text, &end);
    return end != text && *end == '\0' && seconds > 0.0;
}
} // namespace

int main (int argc, char* argv[])
{
    double timeoutSeconds = defaultTimeoutSeconds;

    if (argc < 2 || argc > 3 || *argv[1] == '\0' || (argc == 3 && ! parseTimeout (argv[2], timeoutSeconds)))
    {
        std::fprintf (stderr, "usage: zure_close_window \"<title text>\" [timeoutSeconds]\n");
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "zure_close_window: cannot open the X display\n");
        return 2;
    }

    XSetErrorHandler (ignoreVanishedWindows);
    const CloseProtocol protocol (display);
    const std::string titleText = argv[1];
    std::printf ("zure_close_window: waiting up to %g s for a window titled \"%s\"\n", timeoutSeconds, titleText.c_str());
    std::fflush (stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (timeoutSeconds);
    int status = 1;

    for (;;)
    {
        if (const auto window = findViewableWindowWithTitle (display, titleText))
        {
            if (! declaresDeleteWindow (display, *window, protocol))
                std::fprintf (stderr, "zure_close_window: warning: the window does not list WM_DELETE_WINDOW in "
                                      "WM_PROTOCOLS and may ignore the request (was it created before this tool "
                                      "connected?)\n");

            // Read before the request: the window may be gone as soon as it was sent.
            const auto title = windowTitle (display, *window);
            sendDeleteRequest (display, *window, protocol);
            std::printf ("zure_close_window: asked window 0x%lx \"%s\" to close\n", (unsigned long) *window,
                         title.c_str());
            std::fflush (stdout);
            // The nudging goes on in a child of its own, on a connection of its own, so that the
            // caller learns at once that the request was sent.
            if (fork() == 0)
            {
                std::freopen ("/dev/null", "w", stdout);
                std::freopen ("/dev/null", "w", stderr);
                if (Display* own = XOpenDisplay (nullptr))
                {
                    XSetErrorHandler (ignoreVanishedWindows);
                    nudgeUntilGone (own, *window, nudgeSeconds);
                    XCloseDisplay (own);
                }
                _exit (0);
            }
            status = 0;
            break;
        }

        if (std::chrono::steady_clock::now() >= deadline)
        {
            std::fprintf (stderr, "zure_close_window: no window titled \"%s\" within %g s\n", titleText.c_str(),
                          timeoutSeconds);
            break;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    XCloseDisplay (display);
    return status;
}
