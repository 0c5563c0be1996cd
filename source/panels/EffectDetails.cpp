/*
 * Shows all controls of one styled effect, chorus, delay or reverb, for a single drum or for the
 * whole kit. Opening a view drops the old bindings, binds the shared pickers and buttons to the
 * new parameters and builds the knobs from a table. A refresh then reads the parameters and
 * enables what the chosen style uses, and a layout pass places the knobs. The effect index selects
 * the tab, the knob list and the help text alike, so these must keep the same order.
 */
#include "panels/EffectDetails.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "processor/ParameterWriter.h"

#include <vector>

namespace drumsUI
{
namespace
{
/** A knob of a details view; extended knobs read their field from ExtendedDrumEffects::specs,
    the others (the rack's three) from VoiceEffects::specs. */
struct DetailKnob
{
    const char* caption;
    // Decides which specs table the row belongs to; the same row number means a different
    // parameter in each.
    bool extended;
    int row;
    Unit unit;
    const char* tooltip;
};

using VE = VoiceEffects;
using XE = ExtendedDrumEffects;

// Indexed by effect. The rack's three knobs must come first in each list, because refresh keeps
// the first three enabled in Classic. Moving Time or Diffusion in the delay list also means
// changing timeKnob and diffusionKnob.
const std::vector<DetailKnob> knobsOf[3] = {
    { { "Mix", false, VE::chorusMix, Unit::percent, "Blend the selected chorus style." },
      { "Rate", false, VE::chorusRate, Unit::frequency, "Chorus movement speed." },
      { "Depth", false, VE::chorusDepth, Unit::percent, "Amount of pitch movement." },
      { "Delay", true, XE::chorusCentre, Unit::time, "Centre delay for Dimension and Super ensemble." },
      { "Tone", true, XE::chorusTone, Unit::frequency, "High-frequency softness of the chorus." },
      { "Width", true, XE::chorusWidth, Unit::percent, "Stereo spread of the chorus." },
      { "Feedback", true, XE::chorusFeedback, Unit::percent, "Feed some modulated sound back for a richer texture." } },
    { { "Mix", false, VE::delayMix, Unit::percent, "Echo level for the selected style." },
      { "Time", false, VE::delayTime, Unit::time, "Delay time when Tempo sync is off." },
      { "Feedback", false, VE::delayFeedback, Unit::percent, "Echo repeats; limited below self-oscillation." },
      { "Tone", true, XE::delayTone, Unit::frequency, "Soften high frequencies in the echoes." },
      { "Low cut", true, XE::delayLowCut, Unit::frequency, "Keep bass out of the echo feedback." },
      { "Ducking", true, XE::delayDuck, Unit::percent, "Lower echoes while a dry hit sounds, keeping the attack clear." },
      { "Diffusion", true, XE::delayDiffuse, Unit::percent, "Smear the repeats in Diffuse echo mode." },
      { "Movement", true, XE::delayMotion, Unit::percent, "Subtle tape-like pitch movement." } },
    { { "Mix", false, VE::reverbMix, Unit::percent, "Reverb level for the selected style." },
      { "Room", false, VE::reverbRoom, Unit::percent, "Room scale and early reflection spacing." },
      { "Damping", false, VE::reverbDamping, Unit::percent, "Soften the tail's high frequencies." },
      { "Pre-delay", true, XE::reverbPreDelay, Unit::time, "Leave a gap before the reverb to preserve the drum attack." },
      { "Decay", true, XE::reverbDecay, Unit::time, "Tail decay time in Concert hall and Cloud." },
      { "Low cut", true, XE::reverbLowCut, Unit::frequency, "Keep sub-bass out of the reverb tank." },
      { "Ducking", true, XE::reverbDuck, Unit::percent, "Lower the wet tail during dry drum hits." },
      { "Width", true, XE::reverbWidth, Unit::percent, "Stereo spread of the reverb." },
      { "Movement", true, XE::reverbMotion, Unit::percent, "Pitch movement within the tail, stronger in Cloud." } },
};

constexpr const char* styleHelp[3] = {
    "Layered stereo movement. Mix at 0% bypasses the chorus.",
    "Shape the repeats; use Ducking to keep drum attacks clear.",
    "Shape the space; use Ducking and Low cut to keep the kit clear.",
};
constexpr const char* classicHelp = "Classic keeps the original sound. Choose another style to use the extra controls.";

// In the delay view: the rack's "Time" knob and the diffusion, which only "Diffuse echo" uses.
constexpr int timeKnob = 1, diffusionKnob = 6;
// A value of the delay's style parameter, where 0 is Classic; it is not a knob position.
constexpr int diffuseEcho = 2;

constexpr int knobTop = 146, knobColumns = 4;
} // namespace

// Builds the parts that all views share. No parameter is bound and no knob exists until open is
// called.
EffectDetails::EffectDetails (Radir& radir, bool forKit) : drums (radir), kit (forKit)
{
    setComponentID (kit ? "kit-effect-details" : "voice-effect-details");

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &helpLabel, &backButton, &stylePicker,
                                                                 &tempoSyncButton, &divisionPicker, &pingPongButton,
                                                                 &freezeButton })
        addAndMakeVisible (child);

    titleLabel.setColour (juce::Label::textColourId, ink);
    titleLabel.setFont (juce::Font (22.0f, juce::Font::bold));
    helpLabel.setColour (juce::Label::textColourId, muted);

    backButton.setComponentID ("effects-back-to-rack");
    backButton.onClick = [this]
    {
        if (onBack)
            onBack();
    };

    for (int i = 0; i < (int) tabs.size(); ++i)
    {
        auto& tab = tabs[(size_t) i];
        tab.setButtonText (styledEffects[(size_t) i].name);
        tab.setComponentID ("effect-details-tab-" + juce::String (i));
        // The voice is read at the time of the click, so changing tabs stays on the drum shown
        // then.
        tab.onClick = [this, i] { open (voice, i); };
        addAndMakeVisible (tab);
    }

    for (auto* toggle : { &tempoSyncButton, &pingPongButton, &freezeButton })
        toggle->setClickingTogglesState (true);
    fillDivisionPicker (divisionPicker);
    pingPongButton.setTooltip ("Feed echoes across the stereo channels.");
    freezeButton.setTooltip ("Hold the captured reverb tail. New sound stops entering the tail. Turn off to let it decay.");
}

// The attachments go first, while the buttons and pickers they refer to still exist.
EffectDetails::~EffectDetails()
{
    onBack = nullptr;
    boxAttachments.clear();
    buttonAttachments.clear();
}

// Depends on the current voice, so open must set the voice before it binds anything.
juce::String EffectDetails::parameterId (const juce::String& field) const
{
    return effectParameterId (kit, voice, field);
}

// Knobs must be added in the order of knobsOf, since refresh finds them in controls by position.
void EffectDetails::add (const juce::String& caption, const juce::String& field, Unit unit, const juce::String& tooltip)
{
    addEffectKnob (*this, controls, drums, caption, parameterId (field), unit, tooltip);
}

void EffectDetails::extra (const juce::String& caption, int row, Unit unit, const juce::String& tooltip)
{
    add (caption, extendedField (row), unit, tooltip);
}

void EffectDetails::bindButton (juce::Button& button, const juce::String& field)
{
    buttonAttachments.push_back (bind (drums, button, parameterId (field)));
}

void EffectDetails::bindBox (juce::ComboBox& picker, const juce::String& field)
{
    boxAttachments.push_back (bind (drums, picker, parameterId (field)));
}

// Switches the view to another drum or effect. It can be called again at any time, because it
// rebuilds the bindings and knobs from nothing.
void EffectDetails::open (int newVoice, int newEffect)
{
    // Both values are clamped, so an index out of range shows the nearest drum or effect instead
    // of reading past names or tabs.
    voice = juce::jlimit (0, numVoices - 1, newVoice);
    effect = juce::jlimit (0, (int) tabs.size() - 1, newEffect);

    // Cleared before the pickers are refilled, so that the refill cannot reach the parameters of
    // the previous view.
    controls.clear();
    buttonAttachments.clear();
    boxAttachments.clear();

    for (int i = 0; i < (int) tabs.size(); ++i)
        tabs[(size_t) i].setToggleState (i == effect, juce::dontSendNotification);
    titleLabel.setText ((kit ? juce::String ("Kit") : names[voice]) + " / " + tabs[(size_t) effect].getButtonText(),
                        juce::dontSendNotification);

    // The items go in before the binding, so that the current style has an entry to be shown by.
    fillStylePicker (stylePicker, effect);
    // refresh reads the style through the picker's component ID, which must name the parameter
    // bound here.
    bindBox (stylePicker, extendedField (styledEffects[(size_t) effect].styleRow));

    const bool delay = effect == 1, reverb = effect == 2;
    tempoSyncButton.setVisible (delay);
    divisionPicker.setVisible (delay);
    pingPongButton.setVisible (delay);
    freezeButton.setVisible (reverb);

    for (const auto& knob : knobsOf[effect])
    {
        if (knob.extended)
            extra (knob.caption, knob.row, knob.unit, knob.tooltip);
        else
            add (knob.caption, baseField (knob.row), knob.unit, knob.tooltip);
    }

    // Bound only in the view that shows them; in the other views these controls are hidden and
    // have no attachment.
    if (delay)
    {
        bindButton (tempoSyncButton, baseField (VoiceEffects::delaySync));
        bindBox (divisionPicker, baseField (VoiceEffects::delayDivision));
        bindButton (pingPongButton, extendedField (ExtendedDrumEffects::delayPingPong));
    }
    if (reverb)
        bindButton (freezeButton, extendedField (ExtendedDrumEffects::reverbFreeze));

    // The number of knobs may have changed while the component's size has not, so the layout is
    // run by hand.
    refresh();
    resized();
}

// Brings the enabled states and the help text in line with the current parameter values. It
// changes no parameter.
void EffectDetails::refresh()
{
    // Before the first open there are no knobs, and the fixed positions used below would be out of
    // range.
    if (controls.empty())
        return;

    const ParameterWriter values (drums.parameters);
    const int style = juce::roundToInt (values.plain (stylePicker.getComponentID()));
    const bool styled = style > 0;

    // In Classic (style 0) only the rack's three knobs stay on: the delay view disables positions
    // 3 to 7.
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i]->setEnabled (i < 3 || styled);

    // Must follow the loop, which has just enabled Time and perhaps Diffusion. With style 2 and
    // sync on, Time goes off while the division picker and Diffusion are on; with style 1
    // Diffusion goes off again.
    if (effect == 1)
    {
        const bool synced = values.plain (parameterId (baseField (VoiceEffects::delaySync))) > 0.5f;
        controls[timeKnob]->setEnabled (! synced);
        divisionPicker.setEnabled (synced);
        pingPongButton.setEnabled (styled);
        controls[diffusionKnob]->setEnabled (style == diffuseEcho);
    }
    // Set in every view, though the button is visible only for the reverb.
    freezeButton.setEnabled (styled);

    helpLabel.setText (styled ? styleHelp[effect] : classicHelp, juce::dontSendNotification);
}

void EffectDetails::resized()
{
    const int w = getWidth(), h = getHeight();

    backButton.setBounds (0, 0, 150, 34);
    titleLabel.setBounds (164, 0, w - 600, 34);
    // At a width of 1000 the tabs start at 580, 720 and 860, and the title ends at 564.
    for (int i = 0; i < (int) tabs.size(); ++i)
        tabs[(size_t) i].setBounds (w - 420 + 140 * i, 0, 132, 34);
    stylePicker.setBounds (0, 52, 245, 34);
    tempoSyncButton.setBounds (270, 52, 125, 34);
    divisionPicker.setBounds (410, 52, 175, 34);
    pingPongButton.setBounds (600, 52, 130, 34);
    // Shares its place with the tempo sync button; the two are never visible in the same view.
    freezeButton.setBounds (270, 52, 150, 34);
    helpLabel.setBounds (0, 94, w, 38);

    const int n = (int) controls.size();
    // Rounds up: 7 or 8 knobs take two rows and 9 take three. The minimum of 1 avoids a division
    // by zero when there are no knobs yet.
    const int rows = juce::jmax (1, (n + knobColumns - 1) / knobColumns);
    const int rowHeight = (h - knobTop) / rows;
    // Leaves a gap of 10 between rows, but a knob never gets lower than 80: a row of 118 gives
    // 108, a row of 90 gives 80.
    const int knobHeight = rowHeight < 91 ? 80 : rowHeight - 10;
    const int columnWidth = w / knobColumns;
    // Fills row by row: knob 6 lands in the third column of the second row.
    for (int i = 0; i < n; ++i)
        controls[(size_t) i]->setBounds (columnWidth * (i % knobColumns), knobTop + rowHeight * (i / knobColumns),
                                         columnWidth, knobHeight);
}
} // namespace drumsUI
