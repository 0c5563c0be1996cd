/*
 * Registers itself as a listener for its whole lifetime and keeps what it hears in the order it
 * arrives, with parameter indices turned into IDs at once. The watched processor is held by
 * reference and must outlive the watch, which unregisters itself from it on destruction.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Records what a processor tells its host: parameter writes, change gestures and state notices. */
struct ProcessorWatch : juce::AudioProcessorListener
{
    explicit ProcessorWatch (juce::AudioProcessor& watched) : processor (watched) { processor.addListener (this); }
    ~ProcessorWatch() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { writes.push_back (idOf (index)); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.push_back (idOf (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        /* Other changes reported through this call, such as latency or parameter info, are not
           counted. */
        if (details.nonParameterStateChanged)
            ++stateNotices;
    }

    juce::String idOf (int index) const
    {
        /* An index out of range or a parameter without an ID gives an empty string, which is still
           recorded, so the number of entries matches the number of calls. */
        if (auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return parameter->paramID;
        return {};
    }

    juce::AudioProcessor& processor;
    std::vector<juce::String> writes, gestures;
    int gestureEnds = 0;
    int stateNotices = 0;
};
