#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** The tempo block of the main page: the tempo in large digits to click and type into, "-" and
    "+" to nudge it by one BPM, "Tap" for tap tempo, a tempo bar and the clock status.

    Typed, nudged and tapped tempos all go through change() and reach the owner through
    onTempoChange, so that each becomes one named undo step; dragging the bar writes "bpm"
    through its attachment and stays out of the history. While the host's clock drives the
    transport the block shows the host's tempo and takes no edits. Message thread only. */
class TempoControl : public juce::Component
{
public:
    explicit TempoControl (Radir&);
    ~TempoControl() override;

    /** The clock that drives the transport (the values of Radir::clockSource: 1 the host's clock,
        2 sync asked for without a host clock, else internal) and the host's tempo; called on
        every refresh of the main page. */
    void updateClock (int clockType, double hostTempo);

    /** Shows the current tempo in the number, unless the user is typing into it. */
    void refresh();

    /** The one road of typed, nudged and tapped tempos: clamped to the "bpm" range, and passed on
        only when it differs from the current tempo. */
    void change (double bpm, const juce::String& actionName);

    /** A tap at this time in milliseconds. Taps more than three seconds apart, or backwards in
        time, start a new series; the tempo is the average of the last four intervals. */
    void tap (double now);

    void paint (juce::Graphics&) override;
    void resized() override;

    Radir& drums;
    bool following = false;
    bool refreshing = false;
    int clockType = -1;
    int tapCount = 0, tapIndex = 0;
    double hostBpm = 120.0;
    double lastTap = -1.0;
    double tapIntervals[4] {};
    juce::Slider slider;
    juce::Label valueLabel, clockLabel;
    juce::TextButton downButton { "-" }, upButton { "+" }, tapButton { "Tap" };

    /** A typed, nudged or tapped tempo, already clamped and different from the current one, with
        the name of its undo step. Without it the tempo is written directly. */
    std::function<void (float bpm, const juce::String& actionName)> onTempoChange;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachment;
    std::unique_ptr<juce::ParameterAttachment> bpmAttachment;

private:
    juce::RangedAudioParameter& tempoParameter;

    /** The current internal tempo, "bpm"'s plain value. */
    float internalBpm() const;

    /** Reads what the user typed once the number's editor closed. */
    void applyTypedText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TempoControl)
};
} // namespace drumsUI
