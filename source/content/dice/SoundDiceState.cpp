/*
 * Moves a kit's sounds between the processor and a plain table of values indexed by voice and
 * field. What capture reads, apply can later write back, and both turn a column into a parameter
 * through the fields list.
 */
#include "content/dice/SoundDiceState.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

namespace soundDice
{
// Must keep the order and length of Field: values[v][2] holds the tune only because the third name
// here is "tune".
const juce::StringArray fields {
    "synth", "model", "tune", "decay", "attack", "pitchEnv", "pitchDecay", "cutoff", "drive", "scan",
    "sweep", "fold", "wave", "noiseMix", "filterMode", "resonance", "filterEnv", "filterDecay", "character",
    "snap", "sampleEnabled", "sampleStart", "sampleEnd", "sampleFadeIn", "sampleFadeOut", "sampleReverse",
    "sampleNormalize", "sampleEnvelope", "sampleFilter"
};

State& State::capture (Radir& drums)
{
    samples = drums.sampleStore.snapshot();

    const ParameterWriter parameters (drums.parameters);
    for (int v = 0; v < numVoices; ++v)
        for (int f = 0; f < numFields; ++f)
            values[v][f] = parameters.plain (v, fields[f]);

    return *this;
}

void State::apply (Radir& drums) const
{
    const juce::ScopedLock sl (drums.stateLock);
    // The samples go first, so a voice whose sampleEnabled is switched on below already has its
    // sample published.
    drums.sampleStore.publish (samples);

    const ParameterWriter parameters (drums.parameters);
    for (int v = 0; v < numVoices; ++v)
    {
        for (int f = 0; f < numFields; ++f)
        {
            const auto id = Radir::id (v, fields[f]);
            if (parameters.plain (id) == values[v][f])
                continue;

            if (auto* parameter = drums.parameters.getParameter (id))
                ParameterWriter::gestured (*parameter, values[v][f]);
        }
    }

    drums.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

bool State::operator== (const State& other) const noexcept
{
    // Compares the shared pointers, so the same audio loaded twice counts as different.
    if (samples != other.samples)
        return false;

    for (int v = 0; v < numVoices; ++v)
        for (int f = 0; f < numFields; ++f)
            if (! (values[v][f] == other.values[v][f]))
                return false;

    return true;
}
} // namespace soundDice
