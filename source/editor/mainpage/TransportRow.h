#pragma once

#include "editor/mainpage/MainPageArea.h"
#include "editor/mainpage/PageWidgets.h"

class EditorContent;

namespace drumsUI
{
/** The row below the header: the transport and step buttons with Record and Undo take on the
    left; the pad icon, the page buttons, learning, Maps, Keys, count-in, metronome and Help on
    the right. */
class TransportRow : public MainPageArea
{
public:
    explicit TransportRow (EditorContent&);
    ~TransportRow();

    void resized() override;

    /** "Play": stops the internal sequencer when it runs, else starts it. */
    void togglePlay();
    /** "Stop": stops it and resets the engine's transport (sounding notes, delay). */
    void stop();
    /** "Restart": plays from the first step after the same reset. */
    void restart();
    /** "Maps": the mapping window, made on first use and brought to the front after. */
    void openMappings();

    EditorContent& page;
    juce::TextButton restartButton { "Restart" }, previousStepButton { "Previous step" },
        transportPlayButton { "Play" }, nextStepButton { "Next step" }, triggerStepButton { "Trigger step" },
        triggerDrumButton { "Trigger drum" }, recordButton { "Record" }, undoTakeButton { "Undo take" };
    juce::TextButton padsIconButton { "Drum pads" }, sequencerButton { "Sequencer" }, studioButton { "Sound studio" },
        voiceFxButton { "Voice FX" }, kitFxButton { "Kit FX" }, midiLearnButton { "MIDI learn" },
        keyLearnButton { "Key learn" }, mapsButton { "Maps" }, keysButton { "Keys: Off" };
    juce::ComboBox countInBox;
    juce::TextButton metronomeButton { "Metronome: Off" };
    juce::Slider clickLevelSlider;
    juce::TextButton helpButton { "Help" };

    std::unique_ptr<ButtonAttachment> recordAttachment, metronomeAttachment;
    std::unique_ptr<ComboBoxAttachment> countInAttachment;
    std::unique_ptr<SliderAttachment> clickLevelAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE (TransportRow)
};
} // namespace drumsUI
