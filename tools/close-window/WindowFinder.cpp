/*
 * Searches the window tree depth first from the root, testing each window's titles before its map
 * state and going down a limited number of levels. Titles are read through textProperty, which
 * turns a missing or unreadable property into an empty string, so a window that vanishes midway
 * simply fails to match, provided the X error handler lets the program go on.
 */
#include "WindowFinder.h"

#include <X11/Xatom.h>

namespace
{
// The root's children are level 1, so their grandchildren are the last to be tested.
constexpr int maximumDepth = 3;

// The raw bytes of a text property. Toolkits store WM_NAME as STRING, UTF8_STRING or COMPOUND_TEXT;
// all of them keep ASCII as is, which is enough to find a title.
std::string textProperty (Display* display, Window window, const char* propertyName)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long itemCount = 0, bytesAfter = 0;
    unsigned char* data = nullptr;

    // The length is in 32-bit units: at most 4096 bytes are read, and a longer title is cut there.
    const auto result = XGetWindowProperty (display, window, XInternAtom (display, propertyName, False), 0, 1024,
                                            False, AnyPropertyType, &actualType, &actualFormat, &itemCount,
                                            &bytesAfter, &data);
    std::string text;

    // In other formats itemCount counts wider units, not bytes. A missing property reports format
    // 0 and leaves the text empty.
    if (result == Success && data != nullptr && actualFormat == 8)
        text.assign (reinterpret_cast<const char*> (data), itemCount);

    if (data != nullptr)
        XFree (data);

    return text;
}

bool isViewable (Display* display, Window window)
{
    // IsViewable also requires every ancestor to be mapped, so a mapped window in a hidden frame
    // does not pass.
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool titleContains (Display* display, Window window, const std::string& text)
{
    // A case-sensitive substring test; an empty text matches any window, even one without a title.
    return textProperty (display, window, "_NET_WM_NAME").find (text) != std::string::npos
        || textProperty (display, window, "WM_NAME").find (text) != std::string::npos;
}

std::optional<Window> search (Display* display, Window parent, const std::string& titleText, int depth)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;

    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &childCount) == 0)
        return std::nullopt;

    std::optional<Window> found;

    // Topmost first: the last child in the stacking order is the one the user sees.
    for (auto i = childCount; i-- > 0 && ! found;)
    {
        const auto child = children[i];

        // A parent is tested before its children, so a frame that carries the title wins over the
        // client inside it. A window that matches but is not viewable is still searched below.
        if (titleContains (display, child, titleText) && isViewable (display, child))
            found = child;
        else if (depth < maximumDepth)
            found = search (display, child, titleText, depth + 1);
    }

    if (children != nullptr)
        XFree (children);

    return found;
}
} // namespace

std::string windowTitle (Display* display, Window window)
{
    const auto title = textProperty (display, window, "_NET_WM_NAME");
    return title.empty() ? textProperty (display, window, "WM_NAME") : title;
}

std::optional<Window> findViewableWindowWithTitle (Display* display, const std::string& titleText)
{
    return search (display, DefaultRootWindow (display), titleText, 1);
}
