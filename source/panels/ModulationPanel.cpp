/*
 * Shows the two LFOs of one voice and moves the same pickers and buttons to another voice's
 * parameters when the voice changes. setVoice() drives this: it stores the voice, has bind() renew
 * the attachments and knobs, then calls refresh() for the enabled states and resized() for the
 * bounds. User edits reach the parameters through the attachments and knobs, while refresh() only
 * reads the processor's values. resized() also stores the card rectangles that paint() fills.
 */
#include "panels/ModulationPanel.h"

#include "Plugin.h"
#include "editor/look/Palette.h"
#include "panels/VoicePicker.h"

namespace drumsUI
{
namespace
{
using Attachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
using ButtonBinding = juce::AudioProcessorValueTreeState::ButtonAttachment;
} // namespace

// The attachments refer to the pickers and buttons, so they must go before those are bound
// elsewhere or destroyed. Afterwards rate and depth are null until bind() makes new ones;
// refresh() and resized() use both without a check, so neither may run in between.
void ModulationPanel::SourceUI::unbind()
{
    targetAttachment.reset();
    shapeAttachment.reset();
    divisionAttachment.reset();
    syncAttachment.reset();
    retriggerAttachment.reset();
    rate.reset();
    depth.reset();
}

ModulationPanel::ModulationPanel (Radir& radir) : drums (radir)
{
    setComponentID ("modulation-panel");

    for (auto& lfo : lfos)
    {
        // The items go in before any binding, because a ComboBoxAttachment maps the parameter's
        // range onto the items present. They are the same for every voice, so bind() never refills
        // them.
        lfo.targetPicker.addItemList (VoiceModulation::targetNames, 1);
        lfo.shapePicker.addItemList (VoiceModulation::shapeNames, 1);
        lfo.divisionPicker.addItemList (VoiceModulation::divisionNames, 1);
        lfo.syncButton.setClickingTogglesState (true);
        lfo.retriggerButton.setClickingTogglesState (true);
        lfo.retriggerButton.setTooltip ("Restart the LFO phase on each hit. Off lets it run continuously, including between hits.");
        for (juce::Component* child : std::initializer_list<juce::Component*> {
                 &lfo.targetPicker, &lfo.shapePicker, &lfo.divisionPicker, &lfo.syncButton, &lfo.retriggerButton })
            addAndMakeVisible (child);
    }

    fillVoicePicker (voicePicker);
    voicePicker.setComponentID ("mod-voice");
    voicePicker.setTitle ("Drum modulation");
    backButton.setComponentID ("mod-back");
    addAndMakeVisible (voicePicker);
    addAndMakeVisible (hitButton);
    addAndMakeVisible (backButton);

    forwardVoicePicks (voicePicker, onVoiceChanged);
    // The voice is read at the click, so the button follows later setVoice() calls. A second click
    // before the flag is cleared just leaves it at 1.
    hitButton.onClick = [this] { drums.auditionTriggers[(size_t) voice].exchange (1); };
    backButton.onClick = [this]
    {
        if (onBack)
            onBack();
    };

    // Makes the first attachments and knobs, which refresh() and resized() rely on.
    setVoice (0);
}

ModulationPanel::~ModulationPanel()
{
    for (auto& lfo : lfos)
        lfo.unbind();
}

juce::String ModulationPanel::parameterID (int lfo, int field) const
{
    // Uses the current voice, so setVoice() must store the new one before it calls bind().
    return Radir::id (voice, VoiceModulation::key (lfo, field));
}

void ModulationPanel::setVoice (int newVoice)
{
    // Out-of-range voices are clamped rather than refused, so -1 shows voice 0. The picker's item
    // IDs are one higher than the voice, and it is set silently so that this call does not come
    // back as a user's pick.
    voice = juce::jlimit (0, numVoices - 1, newVoice);
    voicePicker.setSelectedId (voice + 1, juce::dontSendNotification);

    for (int lfo = 0; lfo < (int) lfos.size(); ++lfo)
        bind (lfo);

    // The knobs are new, with no bounds and the default enabled state. The page's size has not
    // changed, so JUCE would not call resized() by itself.
    refresh();
    resized();
}

void ModulationPanel::bind (int index)
{
    auto& lfo = lfos[(size_t) index];
    const juce::String n (index + 1);
    // The old attachments must be gone before new ones are made. A new attachment sets its widget
    // to the new voice's value at once, and an old one still listening would write that value into
    // the previous voice's parameter.
    lfo.unbind();

    auto& tree = drums.parameters;
    const auto picker = [&] (juce::ComboBox& box, int field, const juce::String& what, std::unique_ptr<Attachment>& attachment)
    {
        box.setComponentID (parameterID (index, field));
        box.setTitle ("LFO " + n + " " + what);
        attachment = std::make_unique<Attachment> (tree, parameterID (index, field), box);
    };
    picker (lfo.targetPicker, VoiceModulation::targetField, "target", lfo.targetAttachment);
    picker (lfo.shapePicker, VoiceModulation::shapeField, "shape", lfo.shapeAttachment);
    picker (lfo.divisionPicker, VoiceModulation::divisionField, "division", lfo.divisionAttachment);

    lfo.syncButton.setComponentID (parameterID (index, VoiceModulation::syncField));
    lfo.syncAttachment = std::make_unique<ButtonBinding> (tree, parameterID (index, VoiceModulation::syncField), lfo.syncButton);
    lfo.retriggerButton.setComponentID (parameterID (index, VoiceModulation::retriggerField));
    lfo.retriggerAttachment = std::make_unique<ButtonBinding> (tree, parameterID (index, VoiceModulation::retriggerField), lfo.retriggerButton);

    const auto knob = [&] (const juce::String& caption, int field, Unit unit, const juce::String& tooltip)
    {
        // A Control gets its parameter ID when it is constructed, so another voice needs another
        // knob. The page does not own it: the returned pointer, kept in rate or depth, does.
        auto control = std::make_unique<Control> (drums, caption, parameterID (index, field), unit, tooltip);
        control->slider.setComponentID (parameterID (index, field));
        addAndMakeVisible (*control);
        return control;
    };
    lfo.rate = knob ("Free rate", VoiceModulation::rateField, Unit::frequency, "LFO speed with Tempo sync off, from 0.05 to 20 Hz.");
    lfo.depth = knob ("Depth", VoiceModulation::depthField, Unit::percent,
                      "Positive or negative modulation. Full depth: pitch 12 semitones, filter 4 octaves, frame/pan full range, level 0-2x, drive +/-3.");
}

void ModulationPanel::refresh()
{
    // The voice's values lie in one run, numFields for each LFO, so the second LFO's target is
    // found at numFields + targetField.
    const auto* values = drums.modulationValues[voice];
    for (int index = 0; index < (int) lfos.size(); ++index)
    {
        auto& lfo = lfos[(size_t) index];
        const auto* fields = values + index * VoiceModulation::numFields;
        const bool active = isOn (fields[VoiceModulation::targetField]);
        const bool synced = isOn (fields[VoiceModulation::syncField]);

        // With no target set, everything but the target picker is disabled, so a target can still
        // be chosen. Free rate and division exclude each other: sync off leaves the rate usable,
        // sync on the division.
        lfo.shapePicker.setEnabled (active);
        lfo.syncButton.setEnabled (active);
        lfo.retriggerButton.setEnabled (active);
        lfo.depth->setEnabled (active);
        lfo.rate->setEnabled (active && ! synced);
        lfo.divisionPicker.setEnabled (active && synced);
    }
}

void ModulationPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // d is the width of a card, with 16 pixels between the two, and q is half a card. At a width
    // of 1016, d is 500 and q is 250, so the second card starts at 516 and its widgets at 536.
    const int d = (w - 16) / 2, q = (w - 16) / 4;

    lfos[0].card = { 0, 84, d, h - 151 };
    lfos[1].card = { d + 16, 84, d, h - 151 };
    voicePicker.setBounds (w - 390, 0, 180, 32);
    hitButton.setBounds (w - 200, 0, 60, 32);
    backButton.setBounds (w - 130, 0, 130, 32);

    for (int index = 0; index < (int) lfos.size(); ++index)
    {
        auto& lfo = lfos[(size_t) index];
        const int x0 = index == 0 ? 20 : d + 36;
        lfo.targetPicker.setBounds (x0, 168, d - 40, 32);
        lfo.shapePicker.setBounds (x0, 238, d - 40, 32);
        lfo.syncButton.setBounds (x0, 288, 120, 30);
        lfo.divisionPicker.setBounds (x0 + 130, 288, d - 170, 30);
        lfo.rate->setBounds (x0, 328, (d - 48) / 2, 88);
        // Rate and depth share the card's inner width with a gap of 8. With d at 500 each is 226
        // wide: in the first card rate spans 20 to 246 and depth 254 to 480, which is 20 short of
        // the card's edge.
        lfo.depth->setBounds (index == 0 ? q + 4 : q + d + 20, 328, (d - 48) / 2, 88);
        lfo.retriggerButton.setBounds (x0, h - 109, d - 40, 30);
    }
}

void ModulationPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    g.setColour (ink);
    g.setFont (juce::Font (21.0f, juce::Font::bold));
    g.drawText ("Modulation / " + names[voice], juce::Rectangle<int> (0, 0, 420, 34), juce::Justification::centredLeft, true);

    g.setColour (muted);
    g.setFont (juce::Font (14.0f));
    g.drawText ("Two independent LFOs. Choose a target, then raise Depth to hear movement.",
                juce::Rectangle<int> (0, 42, w, 26), juce::Justification::centredLeft, false);

    for (int index = 0; index < (int) lfos.size(); ++index)
    {
        // The captions are painted but their pickers are child components placed in resized(), so
        // the offsets must move together. A card starts at 84, which puts "TARGET" at 144 to 164,
        // just above its picker at 168.
        const auto card = lfos[(size_t) index].card;
        g.setColour (panel);
        g.fillRoundedRectangle (card.toFloat(), 10.0f);

        g.setColour (mint);
        g.setFont (juce::Font (20.0f, juce::Font::bold));
        g.drawText ("LFO " + juce::String (index + 1), card.getX() + 20, card.getY() + 16, card.getWidth() - 40, 30,
                    juce::Justification::centredLeft, true);

        g.setColour (muted);
        g.setFont (juce::Font (13.0f));
        g.drawText ("TARGET", card.getX() + 20, card.getY() + 60, 180, 20, juce::Justification::centredLeft, true);
        g.drawText ("SHAPE", card.getX() + 20, card.getY() + 130, 180, 20, juce::Justification::centredLeft, true);
    }

    g.setColour (muted);
    g.setFont (juce::Font (13.0f));
    g.drawFittedText ("Movement is applied after your base settings and does not rewrite the knobs. Wavetable frame needs the "
                      "Wavetable source. Two LFOs on one target add together. Tempo sync follows the app or DAW clock.",
                      juce::Rectangle<int> (0, h - 55, w, 50), juce::Justification::centredLeft, 3);
}
} // namespace drumsUI
