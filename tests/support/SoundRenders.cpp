#include "support/SoundRenders.h"

#include "content/FactoryPresets.h"
#include "support/TestAudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace soundRenders
{
namespace
{
void setPlain (Radir& radir, const juce::String& parameterID, float plain)
{
    auto* parameter = radir.parameters.getParameter (parameterID);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

/** 64-bit FNV-1a over the bit patterns of the samples, left and right interleaved. */
uint64_t hashOf (const Render& render)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash] (float sample)
    {
        uint32_t bits;
        std::memcpy (&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte)
        {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    };

    for (size_t i = 0; i < render.left.size(); ++i)
    {
        add (render.left[i]);
        add (render.right[i]);
    }
    return hash;
}
juce::String hexOf (uint64_t hash)
{
    return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
}
} // namespace

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> result { { "default-beat", -1 } };
    for (int p = 0; p < factoryPresets::numPresets; ++p)
        result.push_back ({ "preset-" + juce::String (p).paddedLeft ('0', 2), p });
    return result;
}

Render render (const Scenario& scenario)
{
    auto radir = std::make_unique<Radir>();
    radir->setRateAndBufferSizeDetails (sampleRate, blockSize);
    radir->prepareToPlay (sampleRate, blockSize);

    // Loaded into a prepared processor, as a user picks a sound in a running host.
    if (scenario.preset < 0)
    {
        for (auto* parameter : radir->getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
    else
    {
        radir->loadFactoryPreset (scenario.preset, true, true);
    }
    setPlain (*radir, "run", 1.0f);

    const double bpm = load (radir->bpmValue);
    const auto frames = (int) std::ceil (8.0 * 60.0 / bpm * sampleRate);

    Render result;
    result.left.reserve ((size_t) frames);
    result.right.reserve ((size_t) frames);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int done = 0; done < frames; done += blockSize)
    {
        const int n = std::min (blockSize, frames - done);
        buffer.setSize (2, n, false, false, true);
        radir->processBlock (buffer, midi);
        result.left.insert (result.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        result.right.insert (result.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    }
    return result;
}

Fingerprint fingerprint (const juce::String& name, const Render& render)
{
    Fingerprint result;
    result.name = name;
    result.frames = (int64_t) render.left.size();
    result.hash = hashOf (render);
    result.peak = render.peak();

    double sum = 0.0;
    for (size_t i = 0; i < render.left.size(); ++i)
        sum += (double) render.left[i] * render.left[i] + (double) render.right[i] * render.right[i];
    result.rms = render.left.empty() ? 0.0 : std::sqrt (sum / (2.0 * (double) render.left.size()));
    return result;
}

juce::String Fingerprint::describe() const
{
    return juce::String (frames) + " frames, peak " + juce::String (peak, 9) + ", RMS " + juce::String (rms, 9)
         + ", hash " + hexOf (hash);
}

juce::File referenceFile()
{
    return juce::File (ZURE_TEST_DATA_DIR).getChildFile ("sound-renders.txt");
}

std::map<juce::String, Fingerprint> readReference (const juce::File& file)
{
    std::map<juce::String, Fingerprint> result;
    juce::StringArray lines;
    file.readLines (lines);

    for (const auto& line : lines)
    {
        if (line.trim().isEmpty() || line.startsWithChar ('#'))
            continue;

        const auto fields = juce::StringArray::fromTokens (line, " ", "");
        if (fields.size() != 5)
            continue;

        Fingerprint entry;
        entry.name = fields[0];
        entry.frames = fields[1].getLargeIntValue();
        entry.hash = (uint64_t) fields[2].getHexValue64();
        entry.peak = fields[3].getDoubleValue();
        entry.rms = fields[4].getDoubleValue();
        result[entry.name] = entry;
    }
    return result;
}

bool writeReference (const juce::File& file, const std::vector<Fingerprint>& fingerprints)
{
    juce::String text ("# name frames hash peak rms: renders through processBlock at 48 kHz, blocks of 512.\n"
                       "# Written by scripts/render-reference; a changed line is a changed sound.\n");
    for (const auto& entry : fingerprints)
        text << entry.name << ' ' << juce::String (entry.frames) << ' '
             << hexOf (entry.hash) << ' '
             << juce::String (entry.peak, 9) << ' ' << juce::String (entry.rms, 9) << '\n';
    return file.replaceWithText (text);
}

double differenceDb (const Render& expected, const Render& actual)
{
    if (expected.left.size() != actual.left.size() || expected.right.size() != actual.right.size())
        return std::numeric_limits<double>::infinity();

    double largest = 0.0;
    for (size_t i = 0; i < expected.left.size(); ++i)
    {
        largest = std::fmax (largest, std::abs ((double) expected.left[i] - actual.left[i]));
        largest = std::fmax (largest, std::abs ((double) expected.right[i] - actual.right[i]));
    }
    return largest > 0.0 ? 20.0 * std::log10 (largest) : -std::numeric_limits<double>::infinity();
}

bool writeRender (const juce::File& file, const Render& render)
{
    juce::AudioBuffer<float> audio (2, (int) render.left.size());
    audio.copyFrom (0, 0, render.left.data(), audio.getNumSamples());
    audio.copyFrom (1, 0, render.right.data(), audio.getNumSamples());
    return testAudio::write (file, audio, sampleRate, testAudio::Format::wav, 32);
}

bool readRender (const juce::File& file, Render& render)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 2)
        return false;

    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    if (! reader->read (&audio, 0, audio.getNumSamples(), 0, true, true))
        return false;

    render.left.assign (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
    render.right.assign (audio.getReadPointer (1), audio.getReadPointer (1) + audio.getNumSamples());
    return true;
}
} // namespace soundRenders
