#include "Plugin.h"

#include "processor/ParameterWriter.h"

void Radir::setTable (int voice, std::shared_ptr<const zevividoz::CustomTable> table)
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return;

    // The next block restarts the voice with a declick when it sees the new generation.
    const juce::ScopedLock sl (stateLock);
    tableStore.replace (voice, std::move (table));
}

std::shared_ptr<const zevividoz::CustomTable> Radir::tableSnapshot (int voice) const
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return nullptr;

    return tableStore.snapshot()[(size_t) voice];
}

void Radir::resetWavetable (int voice)
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return;

    setTable (voice, nullptr);

    // Plain 0 is the middle of the sweep range and the "Wavetable" choice of the wave.
    for (const char* field : { "scan", "sweep", "fold", "wave" })
        ParameterWriter (parameters).gestured (id (voice, field), 0.0f);
}
