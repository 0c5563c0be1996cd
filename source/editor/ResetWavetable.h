#pragma once

#include "engine/wavetables/CustomTable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class Radir;

namespace drumsUI
{
/** A voice's built-in wavetable shape as one undoable action: perform installs the built-in shape
    with its shape controls at 0, undo puts back the custom table (or none) and the four shape
    values from before. Message thread only. */
class ResetWavetable : public juce::UndoableAction
{
public:
    /** Keeps the voice's current table and shape values. */
    ResetWavetable (Radir&, int voice);
    ~ResetWavetable() override;

    bool perform() override;
    bool undo() override;

    Radir& drums;
    int voice;
    std::shared_ptr<const zevividoz::CustomTable> previousTable;
    float previousScan, previousSweep, previousFold, previousWave;
};
} // namespace drumsUI
