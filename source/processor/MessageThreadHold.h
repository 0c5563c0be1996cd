#pragma once

#include <juce_events/juce_events.h>

#include <optional>

/** Lets a host's own thread act for the message thread, which owns the processor's value trees.

    A host may call state, program and lifecycle functions from a thread of its own while the
    message thread runs the parameter tree's flush timer, the editor's timers and the performance
    drain, all of which read and write the same trees. A value tree changed from two threads at
    once can corrupt its child lists for good, so another thread enters only while it holds the
    message manager's lock: no message, and so no timer, runs meanwhile. On the message thread
    itself the hold is free and takes nothing.

    Order: take the hold before stateLock, never the other way round; the message thread takes
    stateLock too, and would otherwise wait on a thread that waits on it. Never take it on the
    audio thread. */
class MessageThreadHold
{
public:
    /** Holds nothing yet. */
    MessageThreadHold() = default;

    /** Holds the message thread until destroyed or released. */
    enum class Take { now };
    explicit MessageThreadHold (Take) { take(); }

    ~MessageThreadHold() { release(); }

    /** Waits until the message thread is between messages and keeps it there. Does nothing when
        this thread is the message thread or already holds it; returns at once when no message
        loop runs any more (then no timer can run either). */
    void take();

    /** Lets the message thread go on. */
    void release() noexcept;

    /** True when this thread may touch the message thread's trees now. */
    static bool mayTouchTrees() noexcept;

private:
    std::optional<juce::MessageManager::Lock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
