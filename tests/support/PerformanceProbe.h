#pragma once

#include "Plugin.h"

#include <vector>

/** Reads and writes a processor the way the tests of live input, learning and takes need:
    plain parameter values by ID, learn targets by meaning, and the events waiting in the
    performance queue. */
struct PerformanceProbe
{
    Radir& radir;

    void set (const juce::String& parameterID, float plain) const
    {
        auto* parameter = radir.parameters.getParameter (parameterID);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    float get (const juce::String& parameterID) const
    {
        return radir.parameters.getRawParameterValue (parameterID)->load();
    }

    void setStep (int voice, int step, float on, float vel) const
    {
        set (stepID (voice, step, "on"), on);
        set (stepID (voice, step, "vel"), vel);
    }

    static juce::String stepID (int voice, int step, const char* field)
    {
        return Radir::id (voice, "s" + juce::String (step) + field);
    }

    int parameters() const { return (int) radir.learnParameters.size(); }
    int hit (int voice) const { return parameters() + voice; }
    int action (Radir::Action a) const { return parameters() + numVoices + (int) a; }
    int target (const juce::String& parameterID) const { return radir.parameterIndex (parameterID); }

    /** Takes every waiting event out of the queue without applying it. */
    std::vector<Radir::PerformanceEvent> takeQueued() const
    {
        std::vector<Radir::PerformanceEvent> events;
        const int ready = radir.performanceFifo.getNumReady();
        int start1, size1, start2, size2;
        radir.performanceFifo.prepareToRead (ready, start1, size1, start2, size2);
        for (int i = 0; i < size1; ++i)
            events.push_back (radir.performanceEvents[start1 + i]);
        for (int i = 0; i < size2; ++i)
            events.push_back (radir.performanceEvents[start2 + i]);
        radir.performanceFifo.finishedRead (size1 + size2);
        return events;
    }
};
