#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <thread>

/** Runs the work on a thread of the host's own, as a host calls state and lifecycle functions,
    while this thread goes on as the message thread: it keeps dispatching messages (the timers, and
    the hold a host thread asks for) until the work is done. Call it on the message thread. */
template <typename Work>
void runOnHostThread (Work&& work)
{
    std::atomic<bool> done { false };
    std::thread host ([&] {
        work();
        done = true;
    });

    while (! done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);

    host.join();
}
