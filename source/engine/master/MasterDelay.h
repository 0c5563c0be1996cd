#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/dsp/TapCrossfade.h"
#include "engine/master/MasterDelayTaps.h"

#include <cstdint>
#include <vector>

/** The master stage's ping-pong delay over the summed voices: two lines of two seconds that feed
    each other, three quarters of a beat long, with ramped send and feedback. While its lines hold
    nothing above the silence floor it sleeps, and silence then costs nothing. Audio thread only
    (prepare while no block runs). */
class MasterDelay
{
public:
    /** Sizes the lines for the rate (allocates), empties them and snaps the levels and the time to
        the values given; the levels ramp over rampLength samples from then on. */
    void prepare (double sampleRate, int rampLength, float send, float feedback, double bpm);

    /** The engine reset: the lines count as empty and the next time is taken at once. */
    void reset() noexcept;

    /** The block's send, feedback and time at the tempo, as far as the lines reach. */
    void setTargets (float send, float feedback, double tempo) noexcept;

    /** One sample of the mix through the delay, in place. */
    void process (float& left, float& right) noexcept;

    /** The delay over a span of the mix, in place: runs of samples at a steady time, send and
        feedback skip the checks that only a change needs. */
    void processSpan (float* left, float* right, int numSamples) noexcept;

    /** Moves the delay on through silence while its lines hold only zeros. */
    void skip (std::uint64_t numSamples) noexcept;

    /** The lines count as empty (no fill) and the ramps rest. */
    bool isAsleep() const noexcept { return asleep; }

private:
    /** Three quarters of a beat at the tempo, in samples. */
    static double beatDelay (double sampleRate, double tempo) noexcept { return sampleRate * 60.0 / tempo * 0.75; }

    /** How many of the next samples can run with nothing changing, after this sample's time was
        followed. */
    int steadyRun (int atMost) const noexcept;

    double sampleRate = 48000.0;
    std::vector<float> lineLeft, lineRight;
    std::uint64_t writePosition = 0, fill = 0;
    std::uint64_t quietRun = 0; // samples written under the silence floor in a row
    bool asleep = false;
    LinearRamp<float> sendRamp, feedbackRamp;
    double time = 0.0; // samples, the block's target
    TapCrossfade timeFade;
    MasterDelayTaps taps; // the split of the time last read at
};
