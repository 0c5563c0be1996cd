/*
 * Generates samples and wavetables from a seed and compares them bit for bit. The content depends
 * on the arguments alone, with no random source, so a test can build the same content twice, or
 * use another seed to get something different, and check it with sameAudio() or sameCycles().
 */
#include "support/VoiceContent.h"

#include <cmath>
#include <cstring>

namespace voiceContent
{
std::shared_ptr<const DrumSample> sample (int channels, int frames, float seed, double rate, const juce::String& name)
{
    juce::AudioBuffer<float> audio (channels, frames);
    // The phase shift of 1.7 radians per channel keeps the channels apart, and the factor 0.9
    // keeps peaks below full scale.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            audio.setSample (c, i, 0.9f * std::sin (seed * (float) (i + 1) + 1.7f * (float) c));

    juce::String error;
    return DrumSample::create (std::move (audio), rate, name, error);
}

std::shared_ptr<const zevividoz::CustomTable> table (int cycles, float seed, const juce::String& name)
{
    // Each half of a cycle mirrors the other and every value is a multiple of 1/4096, so the mean
    // is exactly zero and the table has nothing to normalise.
    std::vector<zevividoz::CustomTable::Cycle> data ((size_t) cycles);
    for (size_t c = 0; c < data.size(); ++c)
        for (int i = 0; i < zevividoz::CustomTable::cycleLength / 2; ++i)
        {
            // Values stay within -0.5 to 0.5. A sine of 0.3 gives 614.4, rounded to 614, and 614 /
            // 4096 is exact in a float.
            const float value = std::round (2048.0f * std::sin (seed * (float) (c + 1) * (float) (i + 1))) / 4096.0f;
            data[c][(size_t) i] = value;
            data[c][(size_t) (i + zevividoz::CustomTable::cycleLength / 2)] = -value;
        }

    return zevividoz::CustomTable::fromCycles (std::move (data), name);
}

bool sameAudio (const DrumSample& a, const DrumSample& b)
{
    // The shapes are compared first, so that the byte comparison stays inside both buffers. Name
    // and rate play no part in the result.
    if (a.audio.getNumChannels() != b.audio.getNumChannels() || a.audio.getNumSamples() != b.audio.getNumSamples())
        return false;

    // Bytes are compared, not values, so 0.0 and -0.0 count as different.
    for (int c = 0; c < a.audio.getNumChannels(); ++c)
        if (std::memcmp (a.audio.getReadPointer (c), b.audio.getReadPointer (c), sizeof (float) * (size_t) a.audio.getNumSamples()) != 0)
            return false;
    return true;
}

bool sameCycles (const zevividoz::CustomTable& a, const zevividoz::CustomTable& b)
{
    // The cycle counts must match before the bytes are compared, or the comparison could run past
    // the shorter table.
    return a.cycles.size() == b.cycles.size()
        && std::memcmp (a.cycles.data(), b.cycles.data(), a.cycles.size() * sizeof (zevividoz::CustomTable::Cycle)) == 0;
}
} // namespace voiceContent
