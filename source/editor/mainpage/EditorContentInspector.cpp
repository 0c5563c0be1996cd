/*
 * Fills the inspector for the current tab, voice and step. buildInspector drops the old knobs and
 * attachments, shows the fixed widgets that belong to the tab, writes the title and then creates
 * the tab's knobs. It takes inspectorTab, selectedVoice and selectedStep as they are, so they must
 * be set before the call. The switches outlive a rebuild and are only bound again, while the knobs
 * are made anew.
 */
#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/look/Palette.h"

// The inspector shows the selected voice or step in four tabs: Sound, Envelope, Wavetable and
// Step details. Every rebuild starts from nothing, so a knob or switch is never left bound to the
// voice or step shown before.

namespace
{
// These values also index tabButtons, so they must follow the order of the buttons.
constexpr int soundTab = 0, envelopeTab = 1, wavetableTab = 2, stepTab = 3;
constexpr int subKick = 11;
} // namespace

void EditorContent::buildInspector()
{
    using drumsUI::Unit;
    auto& area = inspector;

    area.inspectorControls.clear();
    // Reset before anything new is bound: assigning over a live pointer would build the new
    // attachment while the old one still listens to the same button, and the new state could be
    // written into the old parameter.
    area.useWavetableAttachment.reset();
    area.accentAttachment.reset();
    area.stepOnAttachment.reset();

    // On the Sound and Envelope tabs this loop and the next hide both groups.
    for (auto* widget : area.wavetableWidgets())
        widget->setVisible (inspectorTab == wavetableTab);
    for (auto* widget : area.stepWidgets())
        widget->setVisible (inspectorTab == stepTab);
    // Set without notification, so that lighting a tab doesn't act like a click on it.
    for (int i = 0; i < drumsUI::InspectorArea::tabCount; ++i)
        area.tabButtons[(size_t) i].setToggleState (i == inspectorTab, juce::dontSendNotification);

    const auto& name = drumsUI::names[selectedVoice];
    // Steps count from 0 inside and from 1 on screen: selectedStep 37 reads "Step 38".
    area.inspectorTitle.setText (inspectorTab == stepTab ? name + " / Step " + juce::String (selectedStep + 1) : name + " / Sound",
                                 juce::dontSendNotification);

    auto hint = [&area] (const juce::String& text) { area.inspectorHint.setText (text, juce::dontSendNotification); };

    switch (inspectorTab)
    {
        case soundTab:
            hint (selectedVoice == subKick ? "Sub Kick root: C / 32.70 Hz. Use Step details > Pitch for bass notes."
                                           : "Shape your sound. Double-click a knob to reset it.");
            area.voice ("Tune", "tune", Unit::semitones, "Pitch of this drum in semitones.");
            area.voice ("Decay", "decay", Unit::time, "How long the drum rings out. Type milliseconds, or add s for seconds.");
            area.voice ("Tone / filter", "cutoff", Unit::frequency, "Lower values soften the high frequencies. Type Hz or kHz.");
            area.voice ("Drive", "drive", Unit::multiplier, "Adds warmth and distortion.");
            area.voice ("Level", "level", Unit::percent, "Volume of this drum; linked to its lane fader.");
            area.voice ("Pan", "pan", Unit::pan, "Position in the stereo field. Type 50 L, 50 R, or Centre.");
            break;

        case envelopeTab:
            hint ("Control the start, length and pitch movement of each hit.");
            area.voice ("Attack", "attack", Unit::time, "How quickly the drum reaches full volume.");
            // The same parameter as Decay on the Sound tab. Only one tab's knobs exist at a time,
            // so the two never have to be kept in step.
            area.voice ("Decay", "decay", Unit::time, "How long the drum rings out.");
            area.voice ("Pitch amount", "pitchEnv", Unit::semitones, "Initial pitch lift at the start of each hit.");
            area.voice ("Pitch decay", "pitchDecay", Unit::time, "How quickly the pitch drops back to its tuned note.");
            break;

        case wavetableTab:
            hint ("Optional synthesis mode. Import single-cycle WAVs, not drum samples.");
            // The button itself stays; the attachment makes it show and change the synth parameter
            // of the selected voice.
            area.useWavetableAttachment = std::make_unique<drumsUI::ButtonAttachment> (drums.parameters, Radir::id (selectedVoice, "synth"),
                                                                                       area.useWavetableButton);
            area.voice ("Frame position", "scan", Unit::percent, "Morph between frames of the wavetable.");
            area.voice ("Envelope to frame", "sweep", Unit::percent,
                        "Move through frames as the drum decays. Negative values reverse the direction.");
            area.voice ("Saturation", "fold", Unit::percent, "Adds harmonics to the wavetable voice.");
            // The refresh chooses the status text; forgetting the last one makes it write it anew.
            area.wavetableStatusText.clear();
            break;

        case stepTab:
        {
            hint ("Choose a step to edit without changing whether it plays. Length scales the drum decay.");
            // Item IDs are the step number plus 1. Without notification, filling in the box
            // doesn't count as the user choosing a step.
            area.stepChoiceBox.setSelectedId (selectedStep + 1, juce::dontSendNotification);
            // Works from the parameter to the button only: the callback sets the toggle state, and
            // nothing here writes a click back. The parameter is dereferenced directly, so stepId
            // must give an ID that exists. The callback refers to the area, which holds the
            // attachment.
            area.stepOnAttachment = std::make_unique<juce::ParameterAttachment> (
                *drums.parameters.getParameter (area.stepId ("on")),
                [&area] (float on) { area.stepEnabledButton.setToggleState (on > 0.5f, juce::dontSendNotification); });
            // The attachment otherwise calls back only on a change, so without this the button
            // would keep the state of the step shown before.
            area.stepOnAttachment->sendInitialUpdate();
            // Unlike the switch above, this one is bound both ways, so a click changes the step's
            // accent.
            area.accentAttachment = std::make_unique<drumsUI::ButtonAttachment> (drums.parameters, area.stepId ("accent"), area.accentButton);
            area.add ("Velocity", area.stepId ("vel"), Unit::percent, "Strength of this hit.");
            area.add ("Pitch", area.stepId ("pitch"), Unit::semitones, "Pitch offset for this hit only.");
            area.add ("Length", area.stepId ("gate"), Unit::percent, "Percentage of the drum's decay length; this is a one-shot envelope.");
            area.add ("Chance", area.stepId ("prob"), Unit::percent, "Probability that this enabled step plays on each loop.");
            break;
        }

        // An unknown tab number gets a title but no knobs, and the hint stays as it was.
        default:
            break;
    }
}
