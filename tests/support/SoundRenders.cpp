/*
 * Plays sounds offline through a whole processor and reduces each one to two plain sample vectors
 * that can be stored, loaded and compared. The preset numbers from scenarios() go into render(),
 * which builds its own processor on each call, loads the sound, starts the transport and collects
 * the output block by block. writeRender() and readRender() take such a result to disk and back,
 * and differenceDb() sums up two of them in one figure.
 */
#include "support/SoundRenders.h"

#include "content/presets/FactoryPresets.h"
#include "support/TestAudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>

namespace soundRenders
{
namespace
{
// Takes the value in the parameter's own units and converts it to the 0 to 1 range that the
// notifying setter works in. The ID must belong to an existing parameter.
void setPlain (Radir& radir, const juce::String& parameterID, float plain)
{
    auto* parameter = radir.parameters.getParameter (parameterID);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

} // namespace

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> result { { "default-beat", -1 } };
    // The number is padded to two digits, so that names sort in preset order: preset 7 becomes
    // "preset-07".
    for (int p = 0; p < factoryPresets::numPresets; ++p)
        result.push_back ({ "preset-" + juce::String (p).paddedLeft ('0', 2), p });
    return result;
}

Render render (const Scenario& scenario)
{
    auto radir = std::make_unique<Radir>();
    // In JUCE, prepareToPlay does not store the rate and block size in the base class, so they are
    // set first, as a host wrapper does.
    radir->setRateAndBufferSizeDetails (sampleRate, blockSize);
    radir->prepareToPlay (sampleRate, blockSize);

    // Loaded into a prepared processor, as a user picks a sound in a running host.
    if (scenario.preset < 0)
    {
        // Default values are already normalised, so they go to the setter without the conversion
        // in setPlain().
        for (auto* parameter : radir->getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
    else
    {
        radir->loadFactoryPreset (scenario.preset, true, true);
    }
    // The transport starts after the sound is loaded; set earlier, it would go back to its default
    // in the loop above.
    setPlain (*radir, "run", 1.0f);

    // Read only now, because a preset brings its own tempo.
    const double bpm = load (radir->bpmValue);
    // Two bars of 4/4 are 8 quarter notes: at 120 bpm they last 8 * 60 / 120 = 4 seconds, which is
    // 192000 frames. A fraction of a frame is rounded up.
    const auto frames = (int) std::ceil (8.0 * 60.0 / bpm * sampleRate);

    Render result;
    result.left.reserve ((size_t) frames);
    result.right.reserve ((size_t) frames);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int done = 0; done < frames; done += blockSize)
    {
        // The last block may be shorter. At 130 bpm there are 177231 frames, so 346 full blocks
        // are followed by one of 79.
        const int n = std::min (blockSize, frames - done);
        // The final flag keeps the existing allocation when the block shrinks.
        buffer.setSize (2, n, false, false, true);
        radir->processBlock (buffer, midi);
        result.left.insert (result.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        result.right.insert (result.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    }
    return result;
}

juce::File profileFile()
{
    return juce::File (ZURE_TEST_DATA_DIR).getChildFile ("sound-profiles.bin");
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
    // A largest difference of 0.001 gives -60 dB. Two empty renders count as equal.
    return largest > 0.0 ? 20.0 * std::log10 (largest) : -std::numeric_limits<double>::infinity();
}

bool writeRender (const juce::File& file, const Render& render)
{
    // The length comes from the left channel, so the right one must hold at least as many samples.
    juce::AudioBuffer<float> audio (2, (int) render.left.size());
    audio.copyFrom (0, 0, render.left.data(), audio.getNumSamples());
    audio.copyFrom (1, 0, render.right.data(), audio.getNumSamples());
    return testAudio::write (file, audio, sampleRate, testAudio::Format::wav, 32);
}

bool readRender (const juce::File& file, Render& render)
{
    juce::WavAudioFormat format;
    // The reader takes over the released stream; the flag has the stream deleted when no reader
    // can be made for it.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 2)
        return false;

    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    if (! reader->read (&audio, 0, audio.getNumSamples(), 0, true, true))
        return false;

    // The vectors are assigned only after a successful read, so a false result leaves the caller's
    // render as it was.
    render.left.assign (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
    render.right.assign (audio.getReadPointer (1), audio.getReadPointer (1) + audio.getNumSamples());
    return true;
}
} // namespace soundRenders
