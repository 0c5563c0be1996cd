#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

// The window's title: _NET_WM_NAME where set, WM_NAME otherwise.
std::string windowTitle (Display* display, Window window);

// Windows come and go while they are searched: install an X error handler that tolerates
// BadWindow before calling these.

// A mapped window below the root whose _NET_WM_NAME or WM_NAME contains the text. Windows are searched below the
// root's children as well, since a reparenting window manager wraps each client in a frame.
std::optional<Window> findViewableWindowWithTitle (Display* display, const std::string& titleText);
