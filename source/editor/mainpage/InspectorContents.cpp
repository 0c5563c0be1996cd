/*
 * Fills the card for the tab on show. The old knobs and bindings go first, then the widget groups,
 * tab buttons and title are set, and one branch of the switch makes the tab's knobs and bindings.
 * Voice settings are bound through voice and step settings through add with stepId, both from the
 * selection read at the start. Knobs come out without bounds and the wavetable status without
 * text, so a layout and refreshWavetableStatus have to follow.
 */
#include "editor/mainpage/InspectorArea.h"

#include "Plugin.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"

// The inspector shows the selected voice or step in four tabs: Sound, Envelope, Wavetable and
// Step details. Every rebuild starts from nothing, so a knob or switch is never left bound to the
// voice or step shown before.

namespace drumsUI
{
namespace
{
// These are the indices of tabCaptions and tabButtons. InspectorArea::resized and
// refreshWavetableStatus compare against the plain numbers 2 and 3, so a new order has to be
// carried over there as well.
constexpr int soundTab = 0, envelopeTab = 1, wavetableTab = 2, stepTab = 3;
// The index of the voice that gets its own hint on the Sound tab; its knobs are the same as those
// of the other voices.
constexpr int subKick = 11;
} // namespace

void InspectorArea::rebuild()
{
    const int selectedVoice = page.selectedVoice, selectedStep = page.selectedStep, inspectorTab = page.inspectorTab;
    auto& drums = page.drums;

    inspectorControls.clear();
    // The switches outlive their bindings, so the old ones must go before new ones are made.
    // Otherwise an old binding could still be listening when the new one sets the button, and pass
    // the new voice's state on to the old voice's parameter.
    useWavetableAttachment.reset();
    accentAttachment.reset();
    stepOnAttachment.reset();

    for (auto* widget : wavetableWidgets())
        widget->setVisible (inspectorTab == wavetableTab);
    for (auto* widget : stepWidgets())
        widget->setVisible (inspectorTab == stepTab);
    // Sent without notification because a tab's onClick calls buildInspector, which would lead
    // back into this method.
    for (int i = 0; i < tabCount; ++i)
        tabButtons[(size_t) i].setToggleState (i == inspectorTab, juce::dontSendNotification);

    // Steps count from 0 inside and from 1 on screen, so step 0 reads "Step 1". The Envelope and
    // Wavetable tabs share the "/ Sound" title, as they too edit the whole voice.
    const auto& name = names[selectedVoice];
    inspectorTitle.setText (inspectorTab == stepTab ? name + " / Step " + juce::String (selectedStep + 1) : name + " / Sound",
                            juce::dontSendNotification);

    auto hint = [this] (const juce::String& text) { inspectorHint.setText (text, juce::dontSendNotification); };

    switch (inspectorTab)
    {
        case soundTab:
            hint (selectedVoice == subKick ? "Sub Kick root: C / 32.70 Hz. Use Step details > Pitch for bass notes."
                                           : "Shape your sound. Double-click a knob to reset it.");
            // The order of these calls is the order on screen: each appends to inspectorControls,
            // which layOutKnobs walks from left to right.
            voice ("Tune", "tune", Unit::semitones, "Pitch of this drum in semitones.");
            voice ("Decay", "decay", Unit::time, "How long the drum rings out. Type milliseconds, or add s for seconds.");
            voice ("Tone / filter", "cutoff", Unit::frequency, "Lower values soften the high frequencies. Type Hz or kHz.");
            voice ("Drive", "drive", Unit::multiplier, "Adds warmth and distortion.");
            voice ("Level", "level", Unit::percent, "Volume of this drum; linked to its lane fader.");
            voice ("Pan", "pan", Unit::pan, "Position in the stereo field. Type 50 L, 50 R, or Centre.");
            break;

        case envelopeTab:
            hint ("Control the start, length and pitch movement of each hit.");
            voice ("Attack", "attack", Unit::time, "How quickly the drum reaches full volume.");
            voice ("Decay", "decay", Unit::time, "How long the drum rings out.");
            voice ("Pitch amount", "pitchEnv", Unit::semitones, "Initial pitch lift at the start of each hit.");
            voice ("Pitch decay", "pitchDecay", Unit::time, "How quickly the pitch drops back to its tuned note.");
            break;

        case wavetableTab:
            hint ("Optional synthesis mode. Import single-cycle WAVs, not drum samples.");
            // Making the attachment also sets the button to the voice's present "synth" value.
            useWavetableAttachment = std::make_unique<ButtonAttachment> (drums.parameters, Radir::id (selectedVoice, "synth"),
                                                                         useWavetableButton);
            voice ("Frame position", "scan", Unit::percent, "Morph between frames of the wavetable.");
            voice ("Envelope to frame", "sweep", Unit::percent,
                        "Move through frames as the drum decays. Negative values reverse the direction.");
            voice ("Saturation", "fold", Unit::percent, "Adds harmonics to the wavetable voice.");
            // The refresh chooses the status text; forgetting the last one makes it write it anew.
            wavetableStatusText.clear();
            break;

        case stepTab:
        {
            hint ("Choose a step to edit without changing whether it plays. Length scales the drum decay.");
            // Without notification, as onChange would select the step again while the card is
            // still being built.
            stepChoiceBox.setSelectedId (selectedStep + 1, juce::dontSendNotification);
            // The parameter is dereferenced unchecked, so the selected step has to be one that has
            // parameters. The callback only moves the button and never writes, which leaves
            // toggleStep as the one place where a click becomes an edit.
            stepOnAttachment = std::make_unique<juce::ParameterAttachment> (
                *drums.parameters.getParameter (stepId ("on")),
                [this] (float on) { stepEnabledButton.setToggleState (on > 0.5f, juce::dontSendNotification); });
            // The attachment's constructor does not call the callback. Without this call the
            // button would keep the state of the step shown before until the parameter next
            // changed.
            stepOnAttachment->sendInitialUpdate();
            accentAttachment = std::make_unique<ButtonAttachment> (drums.parameters, stepId ("accent"), accentButton);
            add ("Velocity", stepId ("vel"), Unit::percent, "Strength of this hit.");
            add ("Pitch", stepId ("pitch"), Unit::semitones, "Pitch offset for this hit only.");
            add ("Length", stepId ("gate"), Unit::percent, "Percentage of the drum's decay length; this is a one-shot envelope.");
            add ("Chance", stepId ("prob"), Unit::percent, "Probability that this enabled step plays on each loop.");
            break;
        }

        // A tab number outside the four leaves the card with a title but no knobs, and with the
        // previous hint.
        default:
            break;
    }
}
} // namespace drumsUI
