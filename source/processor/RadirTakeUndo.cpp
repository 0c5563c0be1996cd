#include "Plugin.h"
#include "processor/ParameterWriter.h"

#include <cmath>

void Radir::startTakeBackup (const PerformanceEvent& event)
{
    const bool newTake = event.take != lastTakeId;

    for (auto& voice : takeBackup)
        for (auto& step : voice)
            step.saved = false;
    lastTakeId = event.take;
    backupGeneration = event.generation;
    takeUndoAvailable.store (false);

    // A replacing take empties the start of the pattern once, before its first hit. When the pattern
    // is replaced while a take runs, only the backup starts again: the new pattern is not cleared.
    if (! newTake || event.replaceSteps <= 0)
        return;

    const int count = juce::jmin (event.replaceSteps, maxSteps);
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < count; ++s)
        {
            const float on = load (stepValues[v][s][stepOn]);
            if (! isOn (on))
                continue;

            takeBackup[v][s] = { on, load (stepValues[v][s][stepVel]), true };
            ParameterWriter (parameters).gestured (stepID (v, s, "on"), 0.0f);
        }
}

void Radir::recordHit (const PerformanceEvent& event)
{
    if (event.target < 0 || event.target >= numVoices || event.step < 0 || event.step >= maxSteps
        || ! std::isfinite (event.value))
        return;

    // The backup belongs to one take on one pattern; after a wholesale pattern change its values
    // describe a pattern that no longer exists.
    if (event.take != lastTakeId || event.generation != backupGeneration)
        startTakeBackup (event);

    const int v = event.target, s = event.step;
    auto& backup = takeBackup[v][s];
    if (! backup.saved)
        backup = { load (stepValues[v][s][stepOn]), load (stepValues[v][s][stepVel]), true };

    const ParameterWriter write (parameters);
    write.gestured (stepID (v, s, "on"), 1.0f);
    write.gestured (stepID (v, s, "vel"), event.value);

    takeUndoAvailable.store (true);
    recordedHits.fetch_add (1);
}

void Radir::undoRecording()
{
    flushPerformance();

    const juce::ScopedLock lock (stateLock);

    const ParameterWriter write (parameters);
    write.bare ("record", 0.0f);

    // A backup of a pattern that has been replaced since is forgotten, never written into the new one.
    const bool backupIsCurrent = backupGeneration == patternGeneration.load();
    patternGeneration.fetch_add (1);

    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
        {
            auto& backup = takeBackup[v][s];
            if (! backup.saved)
                continue;

            if (backupIsCurrent)
            {
                write.bare (stepID (v, s, "on"), backup.on);
                write.bare (stepID (v, s, "vel"), backup.vel);
            }
            backup.saved = false;
        }

    takeUndoAvailable.store (false);
}
