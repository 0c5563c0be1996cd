#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The tempo block of the main page: the tempo in large digits, nudge and tap buttons, a tempo
    bar and the clock status.

    Stand-in: the card, its caption, the number and the tempo bar bound to "bpm" are shown; typing,
    nudging, tapping and the clock states are not built yet. */
class TempoControl : public juce::Component
{
public:
    explicit TempoControl (Radir&);
    ~TempoControl() override;

    /** The clock that drives the transport (the values of Radir::clockSource) and the host's tempo;
        called on every refresh of the main page. */
    void updateClock (int clockType, double hostBpm);

    void paint (juce::Graphics&) override;
    void resized() override;

    Radir& drums;
    juce::Slider slider;
    juce::Label valueLabel;

    /** A typed, nudged or tapped tempo, for the owner to make an undo step of. */
    std::function<void (float bpm, const juce::String& actionName)> onTempoChange;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TempoControl)
};
} // namespace drumsUI
