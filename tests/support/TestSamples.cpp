/*
 * Builds samples from a function of the frame index and passes them through DrumSample::create,
 * marking the running test as failed if that reports an error.
 */
#include "support/TestSamples.h"

#include <gtest/gtest.h>

namespace testSamples
{
std::shared_ptr<const DrumSample> make (int channels, int frames, const std::function<float (int)>& value, double rate)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int f = 0; f < frames; ++f)
    {
        // Called once per frame, so both channels share one value even when the function keeps
        // state.
        const float v = value (f);
        audio.setSample (0, f, v);
        if (channels > 1)
            audio.setSample (1, f, -v);
    }

    juce::String error;
    auto sample = DrumSample::create (std::move (audio), rate, "test", error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return sample;
}

std::shared_ptr<const DrumSample> longest()
{
    // The saw climbs from 0 to 999 / 4000, just under 0.25, and starts again every 1000 frames.
    return make (1, DrumSample::maxFrames, [] (int f) { return (float) (f % 1000) / 4000.0f; }, DrumSample::maxRate);
}
} // namespace testSamples
