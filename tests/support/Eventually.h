#pragma once

#include "support/UnderSanitizer.h"

#include <juce_core/juce_core.h>

/** Polls a condition until it holds or the time runs out; true when it held. For waiting on a
    worker thread, never as a measure of speed: the limit only keeps a broken build from hanging.
    A sanitized build runs several times slower, so it waits longer. */
template <typename Condition>
bool eventually (Condition&& condition, double timeoutMs = 10000.0)
{
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs * (underSanitizer ? 6.0 : 1.0);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}
