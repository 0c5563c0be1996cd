/*
 * Drives a processor as a host would: parameters are set through change gestures, audio is pulled
 * block by block, and the output is gathered into one stereo recording that can be searched for
 * onsets and its peak. SetUp() creates and prepares the processor; a test may call prepare() again
 * for another rate or block size. The fixture's rendering goes through renderBlocks(), except for
 * the block of no samples, and the host variant moves a fake play head before each block.
 */
#include "support/EngineFixture.h"

#include "processor/ParameterWriter.h"

#include <cmath>

std::vector<int> Render::onsets() const
{
    std::vector<int> result;
    // Both channels must be exactly zero one sample earlier. With a silent right channel, a left
    // of 0, 0, 0.5, 0.4, 0, 0.3 gives 2 and 5; sound at sample 0 is not counted, as nothing comes
    // before it.
    for (size_t i = 1; i < left.size(); ++i)
        if ((left[i] != 0.0f || right[i] != 0.0f) && left[i - 1] == 0.0f && right[i - 1] == 0.0f)
            result.push_back ((int) i);
    return result;
}

float Render::peak() const
{
    float result = 0.0f;
    // fmax passes over NaN, so a NaN sample does not show in the peak.
    for (size_t i = 0; i < left.size(); ++i)
        result = std::fmax (result, std::fmax (std::abs (left[i]), std::abs (right[i])));
    return result;
}

void Render::append (const Render& later)
{
    left.insert (left.end(), later.left.begin(), later.left.end());
    right.insert (right.end(), later.right.begin(), later.right.end());
}

void EngineFixture::SetUp()
{
    radir = std::make_unique<Radir>();
    prepare();
}

void EngineFixture::prepare (double rate, int blockSize)
{
    // Kept for renderWithHost(), which turns samples into beats with it.
    sampleRate = rate;
    radir->setRateAndBufferSizeDetails (rate, blockSize);
    radir->prepareToPlay (rate, blockSize);
}

void EngineFixture::set (const juce::String& parameterID, float plainValue)
{
    auto* parameter = radir->parameters.getParameter (parameterID);
    // A failed assertion leaves only this function; the calling test runs on with the parameter
    // unset.
    ASSERT_NE (parameter, nullptr) << parameterID;
    parameter->beginChangeGesture();
    // The host interface takes values from 0 to 1, so the plain value is converted first.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
}

float EngineFixture::get (const juce::String& parameterID) const
{
    return radir->parameters.getRawParameterValue (parameterID)->load();
}

void EngineFixture::setStep (int voice, int step, float on, float velocity)
{
    // Step 3 gives "s3on" and "s3vel", to which the voice is then added.
    const auto prefix = "s" + juce::String (step);
    set (Radir::id (voice, prefix + "on"), on);
    set (Radir::id (voice, prefix + "vel"), velocity);
}

void EngineFixture::setStepField (int voice, int step, const juce::String& field, float plainValue)
{
    set (Radir::id (voice, "s" + juce::String (step) + field), plainValue);
}

void EngineFixture::renderEmptyBlock (const std::vector<std::pair<int, juce::MidiMessage>>& midi)
{
    juce::AudioBuffer<float> buffer (2, 0);
    juce::MidiBuffer midiBuffer;
    for (const auto& [at, message] : midi)
        midiBuffer.addEvent (message, at);
    radir->processBlock (buffer, midiBuffer);
}

void soloShortVoice (Radir& radir, int voice)
{
    const ParameterWriter write (radir.parameters);
    // The chosen voice gets a level too, so the result does not depend on which voice was soloed
    // before.
    for (int v = 0; v < numVoices; ++v)
        write.gestured (v, "level", v == voice ? 0.75f : 0.0f);
    write.gestured (voice, "decay", 0.025f);
    write.gestured (voice, "pitchEnv", 0.0f);
}

void EngineFixture::soloShortVoice (int voice)
{
    ::soloShortVoice (*radir, voice);
}

void EngineFixture::setShortHits (int voice, const std::vector<int>& steps)
{
    for (int step : steps)
    {
        setStep (voice, step, 1.0f);
        setStepField (voice, step, "gate", 0.05f);
    }
}

Render renderBlocks (Radir& radir, int numSamples, int blockSize, const std::vector<std::pair<int, juce::MidiMessage>>& midi)
{
    Render result;
    result.left.reserve ((size_t) numSamples);
    result.right.reserve ((size_t) numSamples);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midiBuffer;

    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (blockSize, numSamples - done);
        // The last block may be shorter: 1000 samples at 512 make blocks of 512 and 488. The
        // memory is reused and not cleared, so the processor has to write every output sample.
        buffer.setSize (2, n, false, false, true);
        midiBuffer.clear();
        // Positions become relative to the block: with blocks of 512, an event at 600 lands at 88
        // in the second. Events at or beyond numSamples are never delivered.
        for (const auto& [at, message] : midi)
            if (at >= done && at < done + n)
                midiBuffer.addEvent (message, at - done);

        radir.processBlock (buffer, midiBuffer);
        for (int i = 0; i < n; ++i)
        {
            result.left.push_back (buffer.getSample (0, i));
            result.right.push_back (buffer.getSample (1, i));
        }
        done += n;
    }
    return result;
}

Render EngineFixture::render (int numSamples, int blockSize, const std::vector<std::pair<int, juce::MidiMessage>>& midi)
{
    // Renders with the fake host are counted too, since they come through here.
    renderedSamples += numSamples;
    return renderBlocks (*radir, numSamples, blockSize, midi);
}

Render EngineFixture::renderWithHost (int numSamples, int blockSize, double startPpq, double bpm)
{
    // The play head stays attached and playing afterwards, so a later plain render() still sees
    // the last position set here.
    radir->setPlayHead (&playHead);
    playHead.bpm = bpm;
    playHead.isPlaying = true;

    // At 120 bpm and 48 kHz this is 1/24000 of a beat, so a second advances two beats.
    const double beatsPerSample = bpm / (sampleRate * 60.0);
    Render result;
    for (int done = 0; done < numSamples;)
    {
        const int n = std::min (blockSize, numSamples - done);
        // Worked out from the start each time, so rounding errors do not add up over many blocks.
        playHead.ppq = startPpq + done * beatsPerSample;
        // Length and block size are equal, so each position set above serves exactly one block.
        result.append (render (n, n));
        done += n;
    }
    return result;
}
