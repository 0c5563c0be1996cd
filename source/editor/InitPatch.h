#pragma once

#include <juce_data_structures/juce_data_structures.h>

class Radir;

namespace drumsUI
{
/** "Load empty" as one undo step: perform loads the INIT kit, undo puts back the whole kit that
    was live when the step was made, wavetables and samples included. */
class InitPatch : public juce::UndoableAction
{
public:
    /** Drains the performance queue, then keeps the current kit. */
    explicit InitPatch (Radir&);

    bool perform() override;
    bool undo() override;

    /** The bytes of the kept kit, so that kits with long samples count for what they hold in
        the undo history's budget. */
    int getSizeInUnits() override;

    Radir& drums;
    const juce::ValueTree previousKit;
};

/** Bytes that a tree holds: its property names and values (binary and text) and its children's. */
size_t treeBytes (const juce::ValueTree&);
} // namespace drumsUI
