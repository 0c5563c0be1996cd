#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

/** Records, while it lives, every parameter write and change gesture that a processor reports to
    its host, telling writes inside a change gesture from bare ones. */
class WriteLog : private juce::AudioProcessorListener
{
public:
    explicit WriteLog (juce::AudioProcessor&);
    ~WriteLog() override;

    int gestured (const juce::String& parameterID) const;
    int bare (const juce::String& parameterID) const;
    int writes (const juce::String& parameterID) const { return gestured (parameterID) + bare (parameterID); }
    int begins (const juce::String& parameterID) const;
    int ends (const juce::String& parameterID) const;

    /** Gestures that ended with at least one write inside. */
    int writtenGestures (const juce::String& parameterID) const;

    /** Every write inside one gesture that began and ended: exactly one written gesture, no bare
        write, no gesture left open. Empty gestures (a press that changed nothing) don't count. */
    bool oneGesture (const juce::String& parameterID) const;

    /** IDs of every parameter written at least once, in host order. */
    juce::StringArray written() const;

    /** IDs of every write, in the order they came. */
    juce::StringArray writeOrder() const;

    /** True when every gesture that began has ended. */
    bool gesturesClosed() const;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    int indexOf (const juce::String& parameterID) const;
    int countOf (const std::vector<int>& counts, const juce::String& parameterID) const;

    juce::AudioProcessor& processor;
    std::map<juce::String, int> indices;
    std::vector<int> openGestures, gesturedWrites, bareWrites, gestureBegins, gestureEnds;
    std::vector<int> writesInGesture, gesturesWithWrites;
    std::vector<int> order;
};
