#pragma once

#include <juce_core/juce_core.h>

#include <limits>

/** A humanised hit that waits for its moment; one slot per voice. */
struct PendingHit
{
    static constexpr juce::int64 empty = std::numeric_limits<juce::int64>::max();

    juce::int64 due = empty;
    int32_t step = 0;
    float velocity = 0.0f;
    float pitch = 0.0f;
    float gate = 1.0f;
};
