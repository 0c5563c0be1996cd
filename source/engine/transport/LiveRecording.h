#pragma once

#include "engine/MachineSize.h"

#include <juce_core/juce_core.h>

/** What live input records into: the take and the pattern generation its hits belong to, whether
    the take replaces the steps it crosses, the step each voice recorded last and until when the
    playhead must not sound that step again, the chord that step entry is writing, and which
    learned controllers are held high. Audio thread only (prepare while no block runs). */
class LiveRecording
{
public:
    /** No take under way, no recorded step, no chord, every controller low. The take number
        goes on. */
    void prepare() noexcept;

    /** The engine reset: no voice remembers a recorded step. */
    void reset() noexcept { forgetRecordedSteps(); }

    /** Every voice forgets its recorded step, as when the step grid changes. */
    void forgetRecordedSteps() noexcept;

    //==============================================================================
    // The take
    /** A new take starts on the rising edge of armed; replace tells whether it replaces the steps
        it crosses. */
    void followArming (bool armed, bool replace) noexcept
    {
        if (armed && ! recordWasOn)
        {
            ++takeId;
            replaceTake = replace;
        }
        recordWasOn = armed;
    }

    /** Step entry was switched: the next armed block starts a new take and a new chord. */
    void restartTake() noexcept
    {
        recordWasOn = false;
        chordClock = -1;
    }

    /** The pattern generation the block's hits are recorded into. */
    void followGeneration (int generation) noexcept { takeGeneration = generation; }

    /** Sets the take directly, for tests that stamp events with it. */
    void setTake (int id, bool replace = false) noexcept
    {
        takeId = id;
        replaceTake = replace;
    }

    int take() const noexcept { return takeId; }
    int generation() const noexcept { return takeGeneration; }
    bool replacing() const noexcept { return replaceTake; }

    //==============================================================================
    // Recorded steps
    /** The voice recorded the step; the playhead must not sound it again up to sample `until`. */
    void guard (int voice, int step, juce::int64 until) noexcept
    {
        lastRecordedStep[voice] = step;
        recordGuardUntil[voice] = until;
    }

    /** The playhead must not sound the voice's step at this sample: it was just recorded. */
    bool guardedAt (int voice, int step, juce::int64 sample) const noexcept
    {
        return step == lastRecordedStep[voice] && sample <= recordGuardUntil[voice];
    }

    int recordedStep (int voice) const noexcept { return lastRecordedStep[voice]; }
    juce::int64 guardedUntil (int voice) const noexcept { return recordGuardUntil[voice]; }

    //==============================================================================
    // Step entry chords
    /** Where a step-entry hit with auto-advance lands, and where the cursor goes next (-1: it
        stays). */
    struct ChordPlace
    {
        int step, nextCursor;
    };

    /** Hits that arrive at the same sample form one chord on one step; the cursor moves on once
        per chord. cursor is already within the pattern's length. */
    ChordPlace placeInChord (int cursor, int length, juce::int64 sample) noexcept;

    /** The sample of the chord being written, -1 when none is. */
    juce::int64 chordSample() const noexcept { return chordClock; }

    //==============================================================================
    /** A controller's value; true on its rising edge across 64, which counts as a press. */
    bool controllerPress (int channel, int number, int value) noexcept
    {
        bool& high = controllerHigh[channel][number];
        const bool press = value >= 64 && ! high;
        high = value >= 64;
        return press;
    }

private:
    int takeId = 0, takeGeneration = 1;
    bool recordWasOn = false;
    bool replaceTake = false;
    bool controllerHigh[16][128] {};
    int lastRecordedStep[numVoices] {};
    juce::int64 recordGuardUntil[numVoices] {};
    juce::int64 chordClock = -1;
    int chordStep = 0, chordNextStep = -1, chordGeneration = 0;
};
