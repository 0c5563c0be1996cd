#pragma once

#include "content/dice/SoundDiceState.h"

#include <juce_data_structures/juce_data_structures.h>

class Radir;

namespace soundDice
{
/** A roll as one undo step: perform applies the rolled sounds, undo the sounds from before the
    roll; each re-applies a complete state, so the two can alternate any number of times. */
class Edit : public juce::UndoableAction
{
public:
    Edit (Radir& drums, State before, State after);

    bool perform() override;
    bool undo() override;

    /** The audio of the distinct samples that the two states hold, in units of 256 bytes, plus a
        fixed 348 for the values, so the undo manager drops old rolls once their audio adds up. */
    int getSizeInUnits() override;

    Radir& drums;
    const State before;
    const State after;
};
} // namespace soundDice
