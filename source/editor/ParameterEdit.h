#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class Radir;

namespace drumsUI
{
/** Parameter changes as one undoable action of the main page's history: perform writes each
    value's after, undo its before, both in list order and each inside a change gesture of its
    own. Optionally it also stores the pattern's known-bars mask, the record of bars whose
    material a later change of the bar count keeps. Message thread only. */
class ParameterEdit : public juce::UndoableAction
{
public:
    /** One parameter change, in plain (not normalised) values. */
    struct Value
    {
        juce::String id;
        float before = 0.0f;
        float after = 0.0f;
    };

    /** knownBars is the mask to store on perform; -1 leaves it alone. */
    ParameterEdit (Radir&, std::vector<Value> values, int knownBars);
    ~ParameterEdit() override;

    bool perform() override;
    bool undo() override;

    /** One unit per value, so that large edits weigh more in the history's budget. */
    int getSizeInUnits() override;

    void apply (bool undoing);

    Radir& drums;
    std::vector<Value> values;
    int knownBars;
    juce::var previousKnownBars;
    bool hadKnownBars;

private:
    /** The values' parameters, looked up by ID on the first apply and kept for undo and redo:
        a large edit would otherwise spend most of its time finding them again. Null for an ID
        that names no parameter, which is skipped. */
    std::vector<juce::RangedAudioParameter*> parameters;
};

/** The kit property that holds the known-bars mask. */
extern const juce::Identifier patternKnownBars;
} // namespace drumsUI
