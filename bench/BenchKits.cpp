/*
 * Fills a processor with repeatable parameter values and synthetic samples, so that every
 * benchmark run starts from the same kit.
 */
#include "BenchKits.h"

#include <cmath>

namespace benchKits
{
void arrangeKit (Radir& radir)
{
    int ordinal = 0;
    // Golden-ratio steps modulo 1 scatter the values between 0.1 and 0.9: ordinals 0, 1 and 2 give
    // 0.1, 0.594 and 0.289.
    for (auto* parameter : radir.learnParameters)
        parameter->setValueNotifyingHost (0.1f + 0.8f * std::fmod ((float) ordinal++ * 0.618034f, 1.0f));
}

void arrangeSamples (Radir& radir, double rate)
{
    for (int v = 0; v < numVoices; ++v)
    {
        juce::AudioBuffer<float> audio (2, (int) rate);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, 0.5f * std::sin (0.01f * (float) ((v + 1) * (i + 1)) + (float) c));

        juce::String error;
        radir.setSample (v, DrumSample::create (std::move (audio), rate, "voice" + juce::String (v) + ".wav", error));
    }
}
} // namespace benchKits
