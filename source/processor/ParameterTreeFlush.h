#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ChangeFlags.h"

#include <vector>

/** Keeps the parameter tree's "PARAM" children up to date at the cost of what changed.

    The framework's tree state finds changed parameters by asking each of them, some twenty
    thousand, on a timer of its own that runs several times a second even while nothing changes.
    While it lives, that timer stays stopped. Every parameter raises its flag as it changes, on
    whatever thread sets it (the audio thread during a host's automation), and flushChanged writes
    only the flagged parameters into their children: the processor calls it from the timer it runs
    anyway, so that an idle instance wakes the message thread no more often than before. Reading
    the state through copyState still brings every child up to date first, as before.

    The state and its children belong to the message thread, like every tree of the processor:
    construction, destruction and flushChanged run there or while holding it. */
class ParameterTreeFlush : private juce::AudioProcessorParameter::Listener
{
public:
    /** Takes over the tree's flush for its lifetime; the tree's parameters must outlive it. */
    explicit ParameterTreeFlush (juce::AudioProcessorValueTreeState&);
    ~ParameterTreeFlush() override;

    /** Writes every parameter changed since the last flush into its child; costs one atomic
        exchange while nothing changed. */
    void flushChanged();

private:
    void parameterValueChanged (int parameterIndex, float) override;
    void parameterGestureChanged (int, bool) override {}

    void write (std::size_t parameterIndex);
    /** Finds each parameter's child of the state, which the framework made or took over. */
    void connectChildren();

    juce::AudioProcessorValueTreeState& tree;
    std::vector<juce::RangedAudioParameter*> parametersByIndex;
    std::vector<juce::ValueTree> children; // by parameter index; found on the first write
    ChangeFlags changed;
};
