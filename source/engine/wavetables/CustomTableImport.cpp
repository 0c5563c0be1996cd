/*
 * Turns a WAV file into a wavetable, or returns null with a message for the user. The checks run
 * from cheap to costly: file size, header, frame size, then the decode. The samples are mixed to
 * mono and cut into equal frames, and a frame of another length is brought to 1024 samples by
 * moving its spectrum. The finished cycles go to fromCycles, which normalises them and builds the
 * band-limited levels.
 */
#include "engine/wavetables/CustomTable.h"

#include "engine/samples/CheckedAudioFile.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace zevividoz
{
namespace
{
constexpr juce::int64 maxFileBytes = 33'554'432;
constexpr int minFrameSize = 32;
constexpr int maxFrameSize = 2048;

std::unique_ptr<CustomTable> refuse (juce::String& error, const char* message)
{
    error = message;
    return nullptr;
}

/** The frame size to use for a file of the given length, or 0 when the file holds no whole cycles of it. */
int chooseFrameSize (juce::int64 length, int requested)
{
    // A request of 0 picks the size from the length: 1024 samples make one frame of 1024, and 4096
    // make two of 2048. 3000 also tries 2048, leaves a remainder and ends as 0.
    int size = requested;
    if (size == 0)
        size = length >= minFrameSize && length <= maxFrameSize && juce::isPowerOfTwo (length) ? (int) length
                                                                                               : maxFrameSize;

    // The size test comes first, so a zero or negative request never reaches the division. At most
    // 256 frames of 2048 pass, which is 524288 samples, so the caller can cast the length to int.
    const bool usable = size >= minFrameSize && size <= maxFrameSize && juce::isPowerOfTwo (size)
                     && length >= size && length % size == 0 && length / size <= CustomTable::maxFrames;
    return usable ? size : 0;
}

/** One frame of another length brought to a cycle of 1024 samples through its spectrum. */
CustomTable::Cycle resample (const std::vector<double>& mix)
{
    const int size = (int) mix.size();
    const int order = juce::roundToInt (std::log2 (size));

    double sum = 0.0;
    for (double x : mix)
        sum += (float) x;
    const double mean = sum / size;
    // Only a frame with a peak above 1 is scaled: a peak of 2 is halved, while 0.5 stays.
    double peak = 0.0;
    for (double x : mix)
        peak = juce::jmax (peak, std::abs (x - mean));

    // The transform works in place and needs room for twice the frame size.
    std::vector<float> source ((size_t) size * 2, 0.0f);
    for (int i = 0; i < size; ++i)
        source[(size_t) i] = (float) ((mix[(size_t) i] - mean) / juce::jmax (peak, 1.0));

    juce::dsp::FFT (order).performRealOnlyForwardTransform (source.data(), true);

    constexpr int length = CustomTable::cycleLength;
    // The inverse divides by its own length, so the bins must grow with it: a frame of 256 needs a
    // factor of 4 to keep its amplitude.
    const float scale = (float) length / (float) size;
    std::array<float, 2 * length> target {};
    target[0] = source[0] * scale;

    // Bin k lies at 2k (real) and 2k + 1 (imaginary). For a frame of 256 the loop copies bins 1 to
    // 127, and bin 128 at index 256 is the edge bin.
    const int copied = size < length ? size / 2 : length / 2;
    for (int i = 2; i < 2 * copied; ++i)
        target[(size_t) i] = source[(size_t) i] * scale;

    // The edge bin: a shorter frame's Nyquist bin is an ordinary bin of the cycle, and the other
    // way round for a longer one.
    if (size < length)
        target[(size_t) size] = source[(size_t) size] * 0.5f * scale;
    else
        target[(size_t) length] = source[(size_t) length] * 2.0f * scale;

    juce::dsp::FFT (juce::roundToInt (std::log2 (length))).performRealOnlyInverseTransform (target.data());

    CustomTable::Cycle cycle;
    std::copy (target.begin(), target.begin() + length, cycle.begin());
    return cycle;
}
} // namespace

std::unique_ptr<CustomTable> CustomTable::importWav (const juce::File& file, int frameSize, juce::String& error)
{
    if (file.getSize() > maxFileBytes)
        return refuse (error, "WAV exceeds 32 MB.");

    juce::WavAudioFormat wav;
    CheckedAudioFile source (file, wav);
    if (! source.opened())
        return refuse (error, "WAV file cannot be opened.");

    const auto* reader = source.reader();
    if (reader == nullptr)
        return refuse (error, "Choose a readable PCM or float WAV file.");

    if (reader->numChannels == 0)
        return refuse (error, "WAV has no audio channels.");

    if (! source.encodingSupported())
        return refuse (error, "Choose a readable PCM or float WAV file.");

    const juce::int64 length = reader->lengthInSamples;
    const int size = chooseFrameSize (length, frameSize);
    if (size == 0)
        return refuse (error, "Use complete cycles: 32-2048 samples per frame, at most 256 frames. Choose the matching frame size.");

    juce::AudioBuffer<float> audio;
    const int channels = juce::jmin ((int) reader->numChannels, 2);
    if (source.decode (audio, channels, [] { return false; }) != DecodeResult::complete)
        return refuse (error, "Unable to decode WAV.");

    std::vector<Cycle> cycles;
    std::vector<double> mix ((size_t) size);
    // The length is a whole multiple of the size, so the last frame is full and start + i stays
    // inside the buffer.
    for (int start = 0; start < (int) length; start += size)
    {
        for (int i = 0; i < size; ++i)
        {
            double sum = 0.0;
            for (int ch = 0; ch < channels; ++ch)
                sum += audio.getSample (ch, start + i);
            mix[(size_t) i] = sum / channels;

            // Tested before any transform, because one bad value would spread over the whole
            // cycle.
            if (! std::isfinite (mix[(size_t) i]))
                return refuse (error, "WAV contains invalid samples.");
        }

        // A frame that already has the table's length skips the transform, so its samples reach
        // fromCycles without resampling error.
        if (size == cycleLength)
        {
            Cycle cycle;
            std::transform (mix.begin(), mix.end(), cycle.begin(), [] (double x) { return (float) x; });
            cycles.push_back (cycle);
        }
        else
        {
            cycles.push_back (resample (mix));
        }
    }

    // The count is already between 1 and 256, so null here means a value that is not finite.
    auto table = fromCycles (std::move (cycles), file.getFileNameWithoutExtension());
    if (table == nullptr)
        return refuse (error, "WAV contains invalid samples.");

    return table;
}
} // namespace zevividoz
