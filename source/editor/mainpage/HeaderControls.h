#pragma once

#include "editor/look/Control.h"
#include "editor/mainpage/MainPageArea.h"
#include "editor/mainpage/PageWidgets.h"
#include "editor/mainpage/TempoControl.h"

class EditorContent;

namespace drumsUI
{
/** The top of the main page: presets and starting sounds, the tempo block, the output knob,
    Play, Stop and Follow DAW, and the kit line with the learn prompt in its place; it draws the
    wordmark and the line under the header. */
class HeaderControls : public MainPageArea
{
public:
    explicit HeaderControls (EditorContent&);
    ~HeaderControls();

    void resized() override;
    void paint (juce::Graphics&) override;

    /** The learn instruction, naming the pending target, in mint while learning. */
    void refreshLearnPrompt();

    /** The kit line ("Kit / " and the kit's name) in place of the prompt while not learning. */
    void refreshKitLine();

    /** Replaces every voice's sound and effects with the chosen starting kit; pattern and tempo stay. */
    void loadSounds();

    EditorContent& page;
    juce::TextButton presetsButton { "Presets" };
    juce::ComboBox soundKitBox;
    juce::TextButton loadSoundsButton { "Load sounds" };
    std::unique_ptr<TempoControl> tempo;
    std::unique_ptr<Control> master;
    juce::TextButton playButton { "Play" }, stopButton { "Stop" }, syncButton { "Follow DAW" };
    juce::Label kitLabel, learnLabel;
    std::unique_ptr<ButtonAttachment> syncAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE (HeaderControls)
};
} // namespace drumsUI
