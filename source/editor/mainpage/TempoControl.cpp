/*
 * Edits and shows the tempo, switching between the internal "bpm" parameter and the host's tempo.
 * Typing, nudging and tapping meet in change(), which clamps the value and hands it to the owner
 * or writes the parameter itself; the parameter's attachment then calls refresh() to update the
 * number. updateClock() decides which tempo is shown and locks the controls while following is
 * set. The bar bypasses change() and writes through its own attachment.
 */
#include "editor/mainpage/TempoControl.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "editor/mainpage/TempoText.h"

#include <cmath>

namespace drumsUI
{
namespace
{
constexpr double tapSeriesGap = 3000.0; // ms: a longer pause starts a new series
constexpr double shortestTap = 150.0;   // ms: closer taps are bounces, not beats

void setUp (juce::TextButton& button, const char* componentID, const char* title, const char* tooltip)
{
    button.setComponentID (componentID);
    button.setTitle (title);
    button.setTooltip (tooltip);
}
} // namespace

// The parameter is dereferenced at once, so "bpm" must already exist in the processor's
// parameters.
TempoControl::TempoControl (Radir& radir) : drums (radir), tempoParameter (*radir.parameters.getParameter ("bpm"))
{
    setComponentID ("control-bpm");
    for (auto* child : std::initializer_list<juce::Component*> { &slider, &valueLabel, &clockLabel, &downButton, &upButton, &tapButton })
        addAndMakeVisible (child);

    slider.setComponentID ("tempo");
    slider.setName ("Tempo / BPM");
    slider.setTitle ("Tempo / BPM");
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setScrollWheelEnabled (false);
    slider.setColour (juce::Slider::thumbColourId, amber);
    slider.setColour (juce::Slider::trackColourId, amber);
    slider.setTooltip ("Drag to set the internal BPM. Double-click resets to 120. Type the number, use -/+ for one BPM, or tap "
                       "a beat. Follow DAW uses the host tempo.");
    // The attachment also makes a double-click (or Alt-click) return the bar to the default 120.
    sliderAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (drums.parameters, "bpm", slider);

    valueLabel.setComponentID ("tempo-value");
    valueLabel.setName ("Tempo BPM value");
    valueLabel.setTitle ("Tempo BPM value");
    // A single or double click opens the editor. The last false means that losing focus keeps the
    // typed text, so clicking elsewhere applies it just as Enter does.
    valueLabel.setEditable (true, true, false);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setFont (juce::Font (24.0f, juce::Font::bold));
    valueLabel.setColour (juce::Label::textColourId, amber);
    valueLabel.setColour (juce::Label::backgroundColourId, background);
    valueLabel.setColour (juce::Label::outlineColourId, amber.withAlpha (0.5f));
    valueLabel.setTooltip ("Click to type BPM, such as 125 or 127.5. Enter applies; Escape cancels. The number shows the actual "
                           "host tempo while following the DAW.");
    valueLabel.onTextChange = [this] { applyTypedText(); };

    setUp (downButton, "tempo-down", "Tempo down one BPM", "Decrease the internal tempo by one BPM.");
    setUp (upButton, "tempo-up", "Tempo up one BPM", "Increase the internal tempo by one BPM.");
    setUp (tapButton, "tempo-tap", "Tap tempo",
           "Tap a regular beat to set BPM. Averages the last four intervals. A gap over three seconds starts again.");
    downButton.onClick = [this] { change (internalBpm() - 1.0, "Tempo down"); };
    upButton.onClick = [this] { change (internalBpm() + 1.0, "Tempo up"); };
    tapButton.onClick = [this] { tap (juce::Time::getMillisecondCounterHiRes()); };

    clockLabel.setComponentID ("tempo-clock-status");
    clockLabel.setJustificationType (juce::Justification::centredRight);
    clockLabel.setColour (juce::Label::textColourId, mint);
    clockLabel.setFont (juce::Font (11.0f));

    // The callback ignores its argument because refresh() reads the parameter itself, or the
    // host's tempo while following.
    bpmAttachment = std::make_unique<juce::ParameterAttachment> (tempoParameter, [this] (float) { refresh(); });
    bpmAttachment->sendInitialUpdate();
    // Starts as the internal clock. As clockType begins at -1, this first call always counts as a
    // change and resets the tap state.
    updateClock (0, 120.0);
}

TempoControl::~TempoControl()
{
    // Both attachments refer to the parameter and to parts of this component, so they are detached
    // before anything else is torn down.
    bpmAttachment.reset();
    sliderAttachment.reset();
}

float TempoControl::internalBpm() const
{
    // The parameter's own value: the processor's raw copy is updated only after the attachment's
    // callback has run.
    return tempoParameter.convertFrom0to1 (tempoParameter.getValue());
}

void TempoControl::updateClock (int type, double hostTempo)
{
    if (type != clockType)
    {
        // A tap series never spans a change of clock.
        clockType = type;
        lastTap = -1.0;
        tapCount = tapIndex = 0;
    }

    // Only type 1 locks the controls; with type 2 the internal tempo stays editable. The block
    // runs only when the lock changes, not on every refresh.
    if ((type == 1) != following)
    {
        // Discards a half-typed number, since the host's tempo is about to take its place.
        if (type == 1 && valueLabel.isBeingEdited())
            valueLabel.hideEditor (true);
        following = type == 1;
        for (auto* control : std::initializer_list<juce::Component*> { &slider, &downButton, &upButton, &tapButton })
            control->setEnabled (! following);
        valueLabel.setEditable (! following, ! following, false);
        repaint();
    }

    // A zero, negative or non-finite host tempo is ignored and the last usable one stays on show.
    if (hostTempo > 0.0 && std::isfinite (hostTempo))
        hostBpm = hostTempo;

    // Silent, so that the slider's attachment does not write the host's tempo into "bpm".
    slider.setValue (following ? hostBpm : (double) internalBpm(), juce::dontSendNotification);
    refresh();

    const char* text = type == 1 ? "DAW sync" : type == 2 ? "No DAW clock" : "Internal";
    const char* tooltip = type == 1   ? "Tempo and transport follow the DAW. Turn off Follow DAW to edit the internal BPM."
                          : type == 2 ? "No host clock is available. The editable internal BPM is being used."
                                      : "Internal tempo. Enable Follow DAW to use the host tempo and transport.";
    clockLabel.setText (text, juce::dontSendNotification);
    clockLabel.setTooltip (tooltip);
}

void TempoControl::refresh()
{
    // The user's typing is never overwritten.
    if (valueLabel.isBeingEdited() && ! following)
        return;

    // While this is set, applyTypedText() returns at once, so text written here is never taken for
    // typing. The old value comes back on leaving the scope.
    const juce::ScopedValueSetter<bool> writing (refreshing, true);
    const auto text = tempoText::shown (following ? hostBpm : (double) internalBpm());
    if (valueLabel.getText() != text)
        valueLabel.setText (text, juce::dontSendNotification);
}

void TempoControl::applyTypedText()
{
    if (refreshing)
        return;

    // While following, the text counts as unreadable. The refresh below then puts the current
    // tempo back in place of whatever was typed.
    const auto bpm = following ? std::nullopt : tempoText::typed (valueLabel.getText());
    if (bpm.has_value())
        change (*bpm, "Type tempo");
    else
        refresh();
}

void TempoControl::change (double bpm, const juce::String& actionName)
{
    if (! std::isfinite (bpm) || following)
        return;

    const auto& range = tempoParameter.getNormalisableRange();
    // Out-of-range tempos are moved to the nearest limit rather than refused. Pressing "+" at the
    // upper limit therefore yields the current tempo, and the test below passes nothing on.
    const auto tempo = (float) juce::jlimit ((double) range.start, (double) range.end, bpm);
    if (tempo != internalBpm())
    {
        if (onTempoChange)
            onTempoChange (tempo, actionName);
        else
            bpmAttachment->setValueAsCompleteGesture (tempo);
    }
    // Runs even when nothing changed, so a typed number that was clamped or equal to the current
    // tempo is replaced by the tempo in force.
    refresh();
}

void TempoControl::tap (double now)
{
    if (! std::isfinite (now) || following)
        return;

    // The first tap of a series only sets the starting time; a tempo needs at least two taps.
    if (lastTap < 0.0 || now <= lastTap || now - lastTap > tapSeriesGap)
    {
        lastTap = now;
        tapCount = tapIndex = 0;
        return;
    }

    const double interval = now - lastTap;
    // lastTap stays put, so a bounce does not shorten the next interval: taps at 1000, 1080 and
    // 1500 ms give one interval of 500 ms.
    if (interval < shortestTap)
        return;

    lastTap = now;
    tapIntervals[tapIndex] = interval;
    // The four slots form a ring in which the newest interval replaces the oldest. Filling starts
    // at slot 0, so the first tapCount slots are the valid ones.
    tapIndex = (tapIndex + 1) % 4;
    tapCount = juce::jmin (tapCount + 1, 4);

    double sum = 0.0;
    for (int i = 0; i < tapCount; ++i)
        sum += tapIntervals[i];
    // Never zero, as each stored interval is at least shortestTap. An average of 470 ms gives
    // 600000 / 470 = 1276.6, rounded to 1277, hence 127.7 BPM.
    const double average = sum / tapCount;
    // Tenths of a BPM: a steady hand gives a steady number.
    change (std::round (600000.0 / average) / 10.0, "Tap tempo");
}

void TempoControl::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (panel);
    g.fillRoundedRectangle (bounds, 7.0f);
    g.setColour (line);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 7.0f, 1.0f);
    g.setColour (amber);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (following ? "DAW / BPM" : "TEMPO / BPM", juce::Rectangle<int> (8, 3, 112, 18), juce::Justification::centredLeft, true);
}

void TempoControl::resized()
{
    // The clock label, Tap button and bar stretch with the width and end 8 px from the right edge;
    // the rest keep fixed places.
    const int w = getWidth();
    clockLabel.setBounds (118, 3, w - 126, 18);
    valueLabel.setBounds (8, 23, 84, 30);
    downButton.setBounds (98, 23, 24, 30);
    upButton.setBounds (126, 23, 24, 30);
    tapButton.setBounds (156, 23, w - 164, 30);
    slider.setBounds (8, 55, w - 16, 15);
}
} // namespace drumsUI
