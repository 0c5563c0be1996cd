/*
 * Gives the MIDI, key and learning tables their starting state, and later empties the performance
 * queue under stateLock.
 */
#include "Plugin.h"

void Radir::initialisePerformance()
{
    for (auto& entry : midiMap)
        entry.store (-1);
    // -1 marks a key without a target, which handleKey reports as unhandled.
    for (auto& entry : keyMap)
        entry.store (-1);
    learnTarget.store (-1);

    learnParameters.clear();
    const auto& all = getParameters();
    learnParameters.reserve ((size_t) all.size());
    for (auto* parameter : all)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            learnParameters.push_back (ranged);

    recordValue = parameters.getRawParameterValue ("record");

    // Computer keys that play the twelve drums until the user learns others.
    static constexpr char defaultKeys[numVoices] = { 'A', 'S', 'F', 'G', 'H', 'L', 'J', ';', 'D', 'K', 'W', 'E' };
    // Targets number the parameters first and the voices' hits after them, so the list must be
    // complete before its size is taken. With 100 parameters, A gets target 100 and S gets 101.
    const int hitBase = (int) learnParameters.size();
    for (int v = 0; v < numVoices; ++v)
        keyMap[(size_t) defaultKeys[v]].store (hitBase + v);

    for (auto& step : lastRecordedStep)
        step = -1;
}

void Radir::flushPerformance()
{
    const juce::ScopedLock lock (stateLock);

    const auto ready = performanceFifo.getNumReady();
    if (ready <= 0)
        return;

    int start1, size1, start2, size2;
    performanceFifo.prepareToRead (ready, start1, size1, start2, size2);
    performanceFifo.finishedRead (size1 + size2);
}
