#pragma once

#include "engine/voice/AmplitudeEnvelope.h"
#include "engine/voice/PitchRatio.h"

#include <cstdint>

/** The playback state of one drum voice; audio thread only. */
struct DrumVoice
{
    enum Envelope { amplitudeEnvelope = 0, pitchEnvelope, sweepEnvelope, filterEnvelope };

    /** The amplitude envelope level below which a note has ended: e^-10. */
    static constexpr double endOfNote = 4.5399929762484854e-05;

    double phase = 0.0;          // oscillator phase in cycles, [0, 1)
    double cycles = 0.0;         // unwrapped phase since the trigger
    double age = 99.0;           // seconds since the trigger
    double samplePosition = 0.0; // read position in the voice's sample
    double envelopes[4] { 1.0, 1.0, 1.0, 1.0 };
    double filterState[2] {};
    float velocity = 0.0f;       // 0 = not sounding
    float pitch = 0.0f;
    float gate = 1.0f;
    float lowpassState = 0.0f;
    float previousNoise = 0.0f;
    float lastOutput = 0.0f;     // after the declick, before the effects
    float fadeFrom = 0.0f;
    int32_t fadeRemaining = 0;
    bool restart = false;        // the next rendered sample starts a declick crossfade
    uint32_t noiseSeed = 42;

    /** The state-variable filter's coefficients for the last cutoff and damping, so that a steady
        filter costs no tangent per sample. */
    struct FilterCoefficients
    {
        double cutoff = -1.0, damping = -1.0, g = 0.0, a1 = 0.0;
    };
    FilterCoefficients filterCache;

    PitchRatio pitchRatio;

    /** Ends the note: the next rendered sample starts a declick crossfade from the last output. */
    void fadeOut() noexcept
    {
        velocity = 0.0f;
        restart = true;
    }

    /** The attack's linear rise from 0 to 1 over `seconds` since the trigger; 1 without an attack. */
    double attackGain (double seconds) const noexcept
    {
        return attackLevel (age, seconds);
    }

    /** Stops the voice at once: the next rendered sample fades from its last output. */
    void cut() noexcept
    {
        velocity = 0.0f;
        fadeRemaining = 0;
        restart = false;
    }
};
