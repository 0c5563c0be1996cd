/*
 * Puts an imported wavetable or sample into one voice and sets the parameters that select it as
 * the voice's sound source. Both imports finish decoding before they touch the voice, so a refused
 * file leaves the old sound in place. importSample goes on through installSample, which also takes
 * samples that are already decoded.
 */
#include "Plugin.h"

#include "content/presets/ZureFactoryNames.h"
#include "processor/ParameterWriter.h"

bool Radir::import (int voice, const juce::File& wav, int frameSize, juce::String& error)
{
    // A voice out of range returns false with the error text left as it was.
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return false;

    std::shared_ptr<const zevividoz::CustomTable> table = zevividoz::CustomTable::importWav (wav, frameSize, error);
    if (table == nullptr)
        return false;

    setTable (voice, std::move (table));

    // The voice leaves sample mode for the "Wavetable" oscillator; its sample stays installed.
    ParameterWriter (parameters).bare (id (voice, "sampleEnabled"), 0.0f);
    ParameterWriter (parameters).bare (id (voice, "wave"), 0.0f);
    ParameterWriter (parameters).bare (id (voice, "synth"), 1.0f);
    return true;
}

bool Radir::importSample (int voice, const juce::File& file, juce::String& error)
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return false;

    // Decoded before any lock is taken; a refusal changes nothing.
    auto sample = DrumSample::import (file, ZureFactoryNames::restoredName, error);
    if (sample == nullptr)
        return false;

    installSample (voice, std::move (sample));
    return true;
}

void Radir::installSample (int voice, std::shared_ptr<const DrumSample> sample)
{
    if (! juce::isPositiveAndBelow (voice, numVoices) || sample == nullptr)
        return;

    // The switch to sample mode comes last, so a voice that was not in it enters with the new
    // sample and default edits already in place.
    resetSampleEdits (voice);
    setSample (voice, std::move (sample));
    ParameterWriter (parameters).bare (id (voice, "sampleEnabled"), 1.0f);
}

void Radir::setSample (int voice, std::shared_ptr<const DrumSample> sample)
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return;

    const juce::ScopedLock sl (stateLock);
    sampleStore.replace (voice, std::move (sample));
    // A sample is not a parameter, so the host has to be told separately that the state to save
    // has changed.
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void Radir::resetSampleEdits (int voice)
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return;

    // Every sample field but "sampleEnabled", which comes first; "sampleHQ" is not among them.
    for (int field = 1; field < sampleFields.size(); ++field)
        ParameterWriter (parameters).toDefault (id (voice, sampleFields[field]));
}
