#pragma once

#include "editor/DrumPads.h"
#include "editor/EditorContent.h"
#include "editor/look/FileDialog.h"
#include "editor/look/Look.h"
#include "editor/MidiDragButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

class Radir;

/** The plug-in window: a 36-pixel header of window and instrument buttons over the main page,
    which it scales uniformly from its 1040 x 840 design to whatever size the user or the host
    gives the window. Owns the floating drum pad panel and the "Load empty" confirmation, and
    keeps its size in the processor so that a reopened or reloaded instance gets it back. */
class Editor : public juce::AudioProcessorEditor
{
public:
    static constexpr int minimumWidth = 720, minimumHeight = 560;
    static constexpr int maximumWidth = 1920, maximumHeight = 1440;
    static constexpr int headerHeight = 36;
    static constexpr int designWidth = 1040, designHeight = 840;
    static constexpr int wideHeaderWidth = 832, zoomLabelWidth = 960;

    explicit Editor (Radir&);
    ~Editor() override;

    /** The wanted window size shrunk uniformly to the screen, within the window limits. */
    juce::Point<int> fitSize (juce::Point<int> wanted) const;

    /** The pure part of fitSize: the wanted size shrunk into a display's user area, leaving room
        for a host's title bar and, for a window already on screen, for the area right of and
        below its top-left corner. */
    static juce::Point<int> fitToArea (juce::Point<int> wanted, juce::Rectangle<int> userArea,
                                       std::optional<juce::Point<int>> windowTopLeft, float transformFactor);

    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void resized() override;

    /** "Drum pads": shows the pad panel, or hides it when it shows. */
    void toggleDrumPads();

    /** "Load empty": asks first; a second press while the box is open does nothing. */
    void confirmLoadEmpty();

    /** Saves the pattern as a MIDI clip through a dialog, or drags it to the host. */
    void exportMidi (bool drag);

    /** The save dialog's completion: writes the clip to the chosen file and reports it after the
        summary; nothing when the dialog was cancelled or the window is gone. */
    drumsUI::FileCompletion midiClipSave (juce::MemoryBlock clip, juce::String summary);

    Radir& drums;
    juce::TextButton padsButton { "Drum pads" };
    std::unique_ptr<DrumPads> pads;
    drumsUI::Look look;
    EditorContent content;
    juce::TextButton compactButton { "Compact" }, standardButton { "Standard" }, largeButton { "Large" },
        fitButton { "Fit screen" };
    juce::TextButton loadEmptyButton { "Load empty" };
    std::unique_ptr<juce::AlertWindow> confirmation;
    bool confirming = false;
    drumsUI::MidiDragButton dragMidiButton { "Drag MIDI" };
    juce::TextButton midiOnlyButton { "MIDI only" };
    std::unique_ptr<juce::FileChooser> chooser;

    /** Starts the external drag of a clip file from the Drag MIDI button (it may not be moved);
        false when the drag could not start. Tests put their own in its place. */
    std::function<bool (const juce::File&)> startFileDrag = [this] (const juce::File& file)
    {
        return juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, &dragMidiButton);
    };
    juce::Label zoomLabel;
    float scale = 1.0f;

private:
    void configure (juce::Button&, const juce::String& buttonID, const juce::String& tooltip);
    void configureHeader();
    void layOutHeader (int width);
    void closeConfirmation();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
