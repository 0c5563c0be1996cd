/*
 * Groups step-entry hits into chords by their sample and clears what recording remembers.
 */
#include "engine/transport/LiveRecording.h"

void LiveRecording::prepare() noexcept
{
    chordClock = -1;
    forgetRecordedSteps();
    recordWasOn = false;
    for (auto& channel : controllerHigh)
        for (auto& high : channel)
            high = false;
}

void LiveRecording::forgetRecordedSteps() noexcept
{
    for (auto& step : lastRecordedStep)
        step = -1;
}

LiveRecording::ChordPlace LiveRecording::placeInChord (int cursor, int length, juce::int64 sample) noexcept
{
    // With length 16, a chord on step 15 leaves chordNextStep at 0, so its second hit comes with
    // cursor 0 and still lands on 15.
    if (chordClock == sample && chordGeneration == takeGeneration && cursor == chordNextStep)
        return { chordStep, -1 };

    chordClock = sample;
    chordGeneration = takeGeneration;
    chordStep = cursor;
    chordNextStep = (cursor + 1) % length;
    return { cursor, chordNextStep };
}
