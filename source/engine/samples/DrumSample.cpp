#include "engine/samples/DrumSample.h"

#include "engine/samples/CheckedAudioFile.h"
#include "engine/samples/EmbeddedAudio.h"
#include "engine/samples/SincPhaseRows.h"

#include <cmath>
#include <cstring>

namespace
{
const juce::String limitsMessage ("Use a mono or stereo sample of up to 60 seconds, at 8-192 kHz.");
const juce::String invalidValuesMessage ("The sample contains invalid audio values.");
const juce::String unreadableMessage ("Could not read this audio file. Choose WAV, AIFF or FLAC.");
const juce::String undecodableMessage ("The audio file could not be decoded.");
const juce::String invalidTreeMessage ("Invalid embedded drum sample.");

/** The kit stores float32 little-endian; converts in place, either way, on a big-endian host. */
void swapIfBigEndian (float* values, int count) noexcept
{
   #if JUCE_BIG_ENDIAN
    for (int i = 0; i < count; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, values + i, sizeof (bits));
        bits = juce::ByteOrder::swap (bits);
        std::memcpy (values + i, &bits, sizeof (bits));
    }
   #else
    juce::ignoreUnused (values, count);
   #endif
}

std::shared_ptr<const DrumSample> refuse (juce::String& error, const juce::String& message)
{
    error = message;
    return nullptr;
}
} // namespace

bool DrumSample::withinLimits (int64_t channels, double rate, int64_t frames) noexcept
{
    // Written so that a NaN rate fails every comparison.
    return (channels == 1 || channels == 2)
        && rate >= minRate && rate <= maxRate
        && frames >= minFrames && frames <= maxFrames
        && (double) frames <= maxSeconds * rate;
}

std::shared_ptr<const DrumSample> DrumSample::create (juce::AudioBuffer<float> audio, double rate,
                                                      juce::String name, juce::String& error, Naming naming)
{
    const int frames = audio.getNumSamples();
    if (! withinLimits (audio.getNumChannels(), rate, frames))
        return refuse (error, limitsMessage);

    std::shared_ptr<DrumSample> sample (new DrumSample());
    sample->audio = std::move (audio);
    sample->rate = rate;
    sample->name = name.substring (0, maxNameLength);

    // Bin b holds the frames f with f * bins / frames == b, walked bin by bin so that no frame
    // needs a division of its own.
    const auto firstFrameOf = [frames] (int bin)
    {
        // 64-bit: frames x bins overflows 32 bits for long samples.
        return (int) (((int64_t) bin * frames + overviewBins - 1) / overviewBins);
    };

    for (int ch = 0; ch < sample->channels(); ++ch)
    {
        const float* data = sample->audio.getReadPointer (ch);
        for (int b = 0; b < overviewBins; ++b)
        {
            // Held in locals: the audio is floats too, so stores to the bin would be reloads.
            auto bin = sample->overview[(size_t) b];
            float peak = sample->peak;
            for (int f = firstFrameOf (b), end = firstFrameOf (b + 1); f < end; ++f)
            {
                const float value = data[f];
                if (! (std::abs (value) <= maxMagnitude))
                    return refuse (error, invalidValuesMessage);

                bin.min = juce::jmin (bin.min, value);
                bin.max = juce::jmax (bin.max, value);
                peak = juce::jmax (peak, std::abs (value));
            }
            sample->overview[(size_t) b] = bin;
            sample->peak = peak;
        }
    }

    sample->name = naming (sample->name, sample->audio);
    SincPhaseRows::get(); // and the tables it is laid out from
    error = {};
    return sample;
}

std::shared_ptr<const DrumSample> DrumSample::import (const juce::File& file, Naming naming, juce::String& error)
{
    return import (file, naming, error, [] { return false; });
}

std::shared_ptr<const DrumSample> DrumSample::import (const juce::File& file, Naming naming, juce::String& error,
                                                      const std::function<bool()>& cancelled)
{
    // Every registered format gets a look at the data, so the file's extension does not matter.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    CheckedAudioFile source (file, formats);

    const auto* reader = source.reader();
    if (reader == nullptr)
        return refuse (error, unreadableMessage);

    if (! withinLimits (reader->numChannels, reader->sampleRate, reader->lengthInSamples))
        return refuse (error, limitsMessage);

    juce::AudioBuffer<float> audio;
    switch (source.decode (audio, (int) reader->numChannels, cancelled))
    {
        case DecodeResult::complete: break;
        case DecodeResult::cancelled: return refuse (error, {});
        case DecodeResult::undecodable: return refuse (error, undecodableMessage);
    }

    return create (std::move (audio), reader->sampleRate, file.getFileName(), error, naming);
}

std::shared_ptr<const DrumSample> DrumSample::fromTree (const juce::ValueTree& child, Naming naming, juce::String& error)
{
    const int channels = child["channels"];
    const int frames = child["frames"];
    const double rate = child["rate"];
    if (! withinLimits (channels, rate, frames))
        return refuse (error, invalidTreeMessage);

    // The text's size and length are checked before the audio is allocated; that length is the
    // text's own, so a hostile count cannot ask for more than it brought. Its characters are
    // checked as they are decoded, which reads each of them once instead of twice.
    const juce::String data = child["data"].toString();
    const size_t channelBytes = (size_t) frames * sizeof (float);
    if (embeddedAudio::declaredSize (data) != (int64_t) (channelBytes * (size_t) channels))
        return refuse (error, invalidTreeMessage);

    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
    {
        float* destination = audio.getWritePointer (ch);
        if (! embeddedAudio::decodeBytes (data, channelBytes * (size_t) ch, destination, channelBytes))
            return refuse (error, invalidTreeMessage);
        swapIfBigEndian (destination, frames);
    }

    return create (std::move (audio), rate, child["name"].toString(), error, naming);
}

juce::ValueTree DrumSample::tree (int voice) const
{
    juce::ValueTree child ("Sample");
    child.setProperty ("voice", voice, nullptr);
    child.setProperty ("name", name, nullptr);
    child.setProperty ("rate", rate, nullptr);
    child.setProperty ("channels", channels(), nullptr);
    child.setProperty ("frames", frames(), nullptr);

    // Little-endian float32, all of channel 0 and then all of channel 1.
    const size_t channelBytes = (size_t) frames() * sizeof (float);
    juce::MemoryBlock block (channelBytes * (size_t) channels());
    for (int ch = 0; ch < channels(); ++ch)
    {
        auto* destination = static_cast<float*> (block.getData()) + (size_t) frames() * (size_t) ch;
        std::memcpy (destination, audio.getReadPointer (ch), channelBytes);
        swapIfBigEndian (destination, frames());
    }

    child.setProperty ("data", embeddedAudio::encode (block.getData(), block.getSize()), nullptr);
    return child;
}

DrumSample::Trim DrumSample::trimFor (int frames, float startHandle, float endHandle) noexcept
{
    if (frames <= 0)
        return {};

    const float s = std::isfinite (startHandle) ? juce::jlimit (0.0f, 1.0f, startHandle) : 0.0f;
    const float e = std::isfinite (endHandle) ? juce::jlimit (0.0f, 1.0f, endHandle) : 1.0f;
    const float lo = juce::jmin (s, e);
    const float hi = juce::jmax (s, e);
    const int shortest = juce::jmin (frames, shortestSpan);

    Trim trim;
    trim.start = juce::jlimit (0, frames - shortest, (int) ((float) (frames - 1) * lo));
    trim.end = juce::jlimit (trim.start + shortest, frames, (int) std::ceil ((float) frames * hi));
    return trim;
}
