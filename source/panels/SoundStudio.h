#pragma once

#include "editor/look/Control.h"
#include "editor/look/FileDialog.h"
#include "editor/look/WavetableImport.h"
#include "panels/StudioPlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Radir;

namespace drumsUI
{
/** The sound studio (page 1): one voice's sound source, drum family, filter type, sixteen knobs
    in four cards, a starting-sound menu for the kick voices, wavetable import and drawing, and the
    four live plots. Knobs and pickers write through attachments or change gestures; nothing
    enters the main page's undo history. Reaches the main page only through its callbacks.
    Message thread only. */
class SoundStudio : public juce::Component
{
public:
    explicit SoundStudio (Radir&);
    ~SoundStudio() override;

    /** Shows a voice (clamped to 0..11), rebuilding its knobs and bindings; ends any plot drag. */
    void setVoice (int voice);

    /** Re-reads the voice's source and table for the pickers, visibility and enabling, and lets
        the plots redraw what changed. */
    void refresh();

    /** One write of a plain value to the voice's field, inside its own change gesture. */
    void write (const juce::String& field, float plainValue);

    /** Creates one knob bound to the voice's field and appends it to controls. */
    void add (const juce::String& caption, const juce::String& field, Unit, const juce::String& tooltip);

    /** What "Import WAV" does with the dialog's file, for the voice and frame size selected now.
        It does nothing when no file was chosen or the page is gone. */
    FileCompletion wavetableImport();

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    Radir& drums;
    int voice = 0;
    juce::ComboBox sourcePicker, familyPicker, filterPicker, frameSizePicker, startingSoundPicker;
    juce::TextButton importButton { "Import WAV" }, drawButton { "Draw frame" }, resetButton { "Reset shape" },
        modulationButton { "Modulation" }, sampleEditorButton { "Sample editor" };
    StudioPlot sourcePlot { drums, studioPlot::sourceType }, tablePlot { drums, studioPlot::wavetableType },
        envelopePlot { drums, studioPlot::envelopeType }, filterPlot { drums, studioPlot::filterType };
    std::vector<std::unique_ptr<Control>> controls;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> filterAttachment, familyAttachment;
    std::unique_ptr<juce::FileChooser> chooser;
    std::array<juce::Rectangle<int>, 4> cards;
    juce::ComboBox voicePicker;
    juce::TextButton hitButton { "Hit" };

    std::function<void (int)> onVoiceChanged;
    std::function<void (const juce::String&)> onStatus;
    std::function<void (int)> onResetShape;
    std::function<void()> onOpenModulation;
    std::function<void()> onOpenSampleEditor;

private:
    void configure();
    void fillStartingSounds();
    void pickSource (int item);
    void loadStartingSound();
    void resetShape();
    void status (const juce::String&);
    std::array<StudioPlot*, 4> plots();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundStudio)
};
} // namespace drumsUI
