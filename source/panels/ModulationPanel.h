#pragma once

#include "editor/look/Control.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class Radir;

namespace drumsUI
{
/** The LFO page (page 5): the two LFOs of one voice, each with a target, a shape, tempo sync with
    a division, a free rate, a depth and restart on hit. Every widget is bound to one of the
    voice's LFO parameters, so the page writes nothing itself. Message thread only. */
class ModulationPanel : public juce::Component
{
public:
    /** The widgets of one LFO; children of the page. */
    struct SourceUI
    {
        juce::ComboBox targetPicker, shapePicker, divisionPicker;
        juce::TextButton syncButton { "Tempo sync" }, retriggerButton { "Restart on hit" };
        std::unique_ptr<Control> rate, depth;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> targetAttachment, shapeAttachment, divisionAttachment;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment, retriggerAttachment;
        juce::Rectangle<int> card;

        /** Lets go of the five attachments and the two knobs. */
        void unbind();
    };

    explicit ModulationPanel (Radir&);
    ~ModulationPanel() override;

    /** Binds every widget to this voice's LFO parameters. */
    void setVoice (int voice);

    /** Enables each LFO's widgets from its target and sync. */
    void refresh();

    void paint (juce::Graphics&) override;
    void resized() override;

    Radir& drums;
    int voice = 0;
    std::array<SourceUI, 2> lfos;
    juce::ComboBox voicePicker;
    juce::TextButton hitButton { "Hit" }, backButton { "Back to beat" };

    std::function<void (int)> onVoiceChanged;
    std::function<void()> onBack;

private:
    juce::String parameterID (int lfo, int field) const;
    void bind (int lfo);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanel)
};
} // namespace drumsUI
