/*
 * Wraps changes made on the page in undo transactions and then runs timerCallback, so the display
 * follows at once.
 */
#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/ResetWavetable.h"
#include "processor/ParameterWriter.h"

void EditorContent::edit (std::vector<drumsUI::ParameterEdit::Value> values, const juce::String& actionName, int knownBars)
{
    // Without a new transaction the change would join the previous one, and a single undo would
    // revert both.
    undoManager.beginNewTransaction (actionName);
    undoManager.perform (new drumsUI::ParameterEdit (drums, std::move (values), knownBars));
    timerCallback();
}

void EditorContent::changeTempo (float bpm, const juce::String& actionName)
{
    // The triple holds the parameter ID, the value before and the value after.
    edit ({ { "bpm", ParameterWriter (drums.parameters).plain ("bpm"), bpm } }, actionName, -1);
}

void EditorContent::resetShape (int voice)
{
    undoManager.beginNewTransaction ("Reset wavetable shape");
    undoManager.perform (new drumsUI::ResetWavetable (drums, voice));
    soundStudio.refresh();
    timerCallback();
    setStatus ("Wavetable shape reset. Undo edit restores the previous custom table and shape settings.");
}
