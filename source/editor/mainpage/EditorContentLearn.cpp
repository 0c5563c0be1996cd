#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/mainpage/PatternPages.h"

// Learn mode: the overlay outlines what can be assigned, a click picks a target, and the next MIDI
// note or controller (assigned on the audio thread) or the next computer key (assigned here
// through the processor's key handling) ends the learn; the refresh reports the assignment.

namespace
{
/** A voice number written as plain digits, or -1. */
int voiceIn (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 2 || ! text.containsOnly ("0123456789"))
        return -1;
    const int voice = text.getIntValue();
    return voice < numVoices ? voice : -1;
}
} // namespace

int EditorContent::learnable (juce::Component* component) const
{
    for (auto* c = component; c != nullptr && c != this; c = c->getParentComponent())
        if (const int target = learnTargetOf (c->getComponentID()); target >= 0)
            return target;
    return -1;
}

int EditorContent::learnTargetOf (juce::String id) const
{
    if (id.startsWith ("control-"))
        id = id.substring (8);

    if (id.startsWith ("hit-") || id.startsWith ("lane-"))
    {
        const int voice = voiceIn (id.fromFirstOccurrenceOf ("-", false, false));
        return voice >= 0 ? drums.hitTarget (voice) : -1;
    }
    if (id == "studio-hit" || id == "fx-hit" || id == "sample-hit" || id == "trigger-drum")
        return drums.hitTarget (selectedVoice);

    if (id == "play" || id == "transport-play")
        id = "run";
    else if (id == "tempo")
        id = "bpm";

    static const juce::StringArray actions { "restart", "previous-step", "next-step", "trigger-step", "stop" };
    if (const int action = actions.indexOf (id); action >= 0)
        return drums.actionTarget ((Radir::Action) action);

    const auto tokens = juce::StringArray::fromTokens (id, "-", {});
    if (id.startsWith ("solo-") || id.startsWith ("mute-"))
    {
        const int voice = voiceIn (id.fromFirstOccurrenceOf ("-", false, false));
        if (voice < 0)
            return -1;
        id = Radir::id (voice, id.upToFirstOccurrenceOf ("-", false, false));
    }
    else if (tokens.size() == 3 && tokens[0] == "cell")
    {
        const int voice = voiceIn (tokens[1]);
        if (voice < 0 || ! tokens[2].containsOnly ("0123456789") || tokens[2].length() > 2)
            return -1;
        id = Radir::stepID (voice, patternPages::stepsPerPage * patternPage + tokens[2].getIntValue(), "on");
    }
    else if (id == "studio-filter")
        id = Radir::id (selectedVoice, "filterMode");
    else if (id.startsWith ("studio-v"))
        id = id.substring (7);

    return drums.parameterIndex (id);
}

void EditorContent::setLearnMode (int mode)
{
    if (mode == 2)
    {
        keysEnabled = true;
        releaseAllKeys();
        repaint(); // the lanes' heading says whether keys play
    }

    learnMode = mode;
    learnLayer.clearSelection();
    keyLearnTarget = -1;
    drums.learnTarget.exchange (-1);
    drums.learnedTarget.exchange (-1);
    transport.midiLearnButton.setToggleState (mode == 1, juce::dontSendNotification);
    transport.keyLearnButton.setToggleState (mode == 2, juce::dontSendNotification);
    learnLayer.setVisible (mode != 0);

    if (mode != 0)
    {
        learnLayer.rebuildTargets();

        // On the beat grid the selected drum is picked at once, so a note or key sent straight
        // away assigns it.
        if (page == MainPage::beatGrid)
            learnLayer.selectTarget (&lanes.hitButtons[(size_t) selectedVoice], drums.hitTarget (selectedVoice));

        learnLayer.toFront (true);
        learnPrompt();
    }
    else
    {
        setStatus ("Learning off. Use MIDI learn or Key learn to assign another control.");
        if (keysEnabled)
            grabKeyboardFocus();
        else
            giveAwayKeyboardFocus();
    }

    refreshKeyboardHints();
    showLearnState();
}

void EditorContent::learnPrompt()
{
    const bool midi = learnMode == 1;
    const int target = midi ? drums.learnTarget.load() : keyLearnTarget;
    const juce::String medium (midi ? "a MIDI note or CC." : "a keyboard key.");

    if (target < 0)
        setStatus ("Choose a mint-outlined control, then send " + medium + " Esc cancels.");
    else
        setStatus ("Selected " + drums.targetName (target) + " (amber). Send " + medium
                   + " Mint outlines are other targets. Esc cancels.");
    showLearnState();
}

void EditorContent::showLearnState()
{
    header.refreshLearnPrompt();
    header.refreshKitLine();
}
