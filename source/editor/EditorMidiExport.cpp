/*
 * Turns the current pattern into a MIDI clip, then either offers it in a save dialog or writes it
 * to a file and starts a file drag. A clip that could not be built ends the export before either
 * route begins, and the last step of each route reports to the status line.
 */
#include "editor/Editor.h"

#include "editor/beats/PatternMidi.h"

// "Drag MIDI": the pattern as a clip, dragged onto a host track or saved through a dialog; the
// outcome goes to the status line.

namespace
{
/** What the status line says of every exported clip. */
juce::String summaryOf (const patternMidi::Result& clip)
{
    auto text = juce::String (clip.noteCount) + " MIDI notes / " + juce::String (clip.bars) + " bars. ";
    if (clip.hasPitch)
        text << "Per-step pitch is sequencer-only; MIDI exports drum triggers. ";
    return text;
}
} // namespace

drumsUI::FileCompletion Editor::midiClipSave (juce::MemoryBlock clip, juce::String summary)
{
    // The callback holds its own copy of the bytes and text, because the clip is a local of
    // exportMidi and does not outlive that call, while the dialog's answer can come later.
    return drumsUI::whilePageExists (*this, [this, clip = std::move (clip), summary = std::move (summary)] (const juce::File& file)
    {
        if (file.replaceWithData (clip.getData(), clip.getSize()))
            content.setStatus (summary + "Saved " + file.getFileName() + ". Import it onto an instrument track.");
        else
            content.setStatus ("Could not save the MIDI file.");
    });
}

void Editor::exportMidi (bool drag)
{
    const auto clip = patternMidi::build (drums);
    if (clip.error.isNotEmpty())
    {
        content.setStatus (clip.error);
        return;
    }

    if (! drag)
    {
        drumsUI::chooseFileToSave (chooser, *this, "Save pattern as MIDI", drumsUI::DialogFolder::music, clip.name + ".mid",
                                   "*.mid", midiClipSave (clip.data, summaryOf (clip)));
        return;
    }

    juce::String error;
    const auto file = patternMidi::makeDragFile (clip, error);
    // An empty File marks failure, and error then holds the text to show.
    if (file == juce::File())
    {
        content.setStatus (error);
        return;
    }

    if (startFileDrag (file))
        content.setStatus (summaryOf (clip) + "Drop on an instrument track. Use MIDI only here to avoid doubled playback.");
    else
        content.setStatus ("Could not start the drag. Click Drag MIDI to save a .mid file instead.");
}
