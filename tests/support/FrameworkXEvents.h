#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework reads its X connection only when new bytes arrive on it. Events that one of its
// own round trips has already taken in (a window's focus, an expose) then wait in its queue until
// the next arrival, which on a busy machine can come in the middle of a later test step: a late
// focus-in moves the keyboard focus and releases held keys.

/** Sends the peer's window an event the framework ignores, so that its connection has new bytes
    and it handles everything queued before them. */
void wakeFrameworkConnection (juce::ComponentPeer& peer);

/** Delivers messages, waking the connection, until the framework has handled every X event it has
    taken in (bounded), so that nothing queued acts later. */
void settleFrameworkXEvents (juce::ComponentPeer& peer);
