#include "Plugin.h"
#include "processor/ParameterWriter.h"

#include <cmath>

void Radir::initialisePerformance()
{
    clearMappings();

    learnParameters.clear();
    const auto& all = getParameters();
    learnParameters.reserve ((size_t) all.size());
    for (auto* parameter : all)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            learnParameters.push_back (ranged);

    recordValue = rawValue ("record");

    restoreDrumKeys();

    recording.forgetRecordedSteps();
}

bool Radir::pushPerformance (PerformanceEvent::Kind kind, int target, int step, float value, int replaceSteps) noexcept
{
    int start1, size1, start2, size2;
    performanceFifo.prepareToWrite (1, start1, size1, start2, size2);
    if (size1 + size2 < 1)
    {
        recordOverflows.fetch_add (1);
        return false;
    }

    auto& event = performanceEvents[size1 > 0 ? start1 : start2];
    event.kind = kind;
    event.target = target;
    event.step = step;
    event.value = value;
    event.generation = recording.generation();
    event.take = recording.take();
    event.replaceSteps = replaceSteps;
    performanceFifo.finishedWrite (1);
    return true;
}

void Radir::flushPerformance()
{
    // The editor asks on every frame of the display: an empty queue costs no lock.
    if (performanceFifo.getNumReady() == 0)
        return;

    const juce::ScopedLock lock (stateLock);

    // Each event leaves the queue before it is applied: applying writes parameters, and a listener
    // that drains again from inside that write must not see the same event a second time. Only the
    // events waiting now are taken, so a busy producer cannot keep the drain going for ever.
    for (auto remaining = performanceFifo.getNumReady(); remaining > 0; --remaining)
    {
        int start1, size1, start2, size2;
        performanceFifo.prepareToRead (1, start1, size1, start2, size2);
        if (size1 + size2 < 1)
            break;

        const auto event = performanceEvents[size1 > 0 ? start1 : start2];
        performanceFifo.finishedRead (1);
        applyPerformanceEvent (event);
    }
}

void Radir::applyPerformanceEvent (const PerformanceEvent& event)
{
    // An event played against a pattern that has since been replaced belongs to no step any more.
    if (event.generation != patternGeneration.load())
        return;

    if (event.kind == PerformanceEvent::recordedHit)
    {
        recordHit (event);
        return;
    }

    const int parameterCount = numParameterTargets();
    if (event.target >= 0 && event.target < parameterCount)
    {
        if (event.kind == PerformanceEvent::press)
        {
            toggleParameterTarget (event.target);
            return;
        }
        if (! std::isfinite (event.value))
            return;

        ParameterWriter::gesturedNormalised (*learnParameters[(size_t) event.target], juce::jlimit (0.0f, 1.0f, event.value));
    }
    else if (event.target >= parameterCount + numVoices && event.target < parameterCount + numVoices + numActions)
    {
        dispatchAction (event.target);
    }
}
