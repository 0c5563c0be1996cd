#pragma once

#include "engine/ChangeCount.h"
#include "engine/MachineSize.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

/** A change count for each group of parameters that the audio thread reads every block: a voice's
    effects, sound fields, LFOs and sample fields (with its high-quality switch), and the kit bus's
    effects.

    Each count listens to its parameters through the tree, whose adapter stores the new raw value
    before it calls the tree's listeners, so a raised count always comes after its value. (A
    listener on the parameter itself would run before the adapter's: the framework calls a
    parameter's listeners in reverse order of registration.) Every write of a parameter - an edit,
    a host's automation, a restored state, a preset - goes through the adapter. Watched on the
    message thread while the processor is built; the watch ends before the tree goes. */
class ParameterChangeCounts
{
public:
    enum Group
    {
        effects,
        sounds,
        modulation,
        samples,
        numGroups
    };
    /** A row per voice; the effects group has one more, the kit bus's. */
    static constexpr int numRows = numVoices + 1, kitRow = numVoices;

    explicit ParameterChangeCounts (juce::AudioProcessorValueTreeState& tree) noexcept;
    ~ParameterChangeCounts();

    ParameterChangeCounts (const ParameterChangeCounts&) = delete;
    ParameterChangeCounts& operator= (const ParameterChangeCounts&) = delete;

    /** From now on a change of the parameter raises the group's count for the row. */
    void watch (Group group, int row, juce::StringRef parameterID);

    /** The group's counts, one per row. */
    const ChangeCount* counts (Group group) const noexcept { return changes[group]; }

private:
    struct Raiser final : juce::AudioProcessorValueTreeState::Listener
    {
        ChangeCount* count = nullptr;
        void parameterChanged (const juce::String&, float) override { count->raise(); }
    };

    juce::AudioProcessorValueTreeState& parameters;
    ChangeCount changes[numGroups][numRows];
    Raiser raisers[numGroups][numRows];
    std::vector<std::pair<juce::String, Raiser*>> watched;
};
