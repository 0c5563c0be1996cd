/*
 * Checks learning in an open editor by reading its outcome in three places: the values shared with
 * the processor (learnTarget, midiMap, keyMap), the status text and the pixels of the overlay. A
 * click on screen sets learnTarget, liveMidi::play then delivers the message, and timerCallback,
 * called by hand, lets the editor notice the assignment and leave learn mode. The tests keep to
 * that order, since the status text is expected only after the refresh. In the target values and
 * the maps, -1 stands for no target.
 */
#include "editor/look/Palette.h"
#include "support/EditorFixture.h"
#include "support/LiveMidi.h"
#include "support/ParameterProbe.h"
#include "support/PerformanceProbe.h"
#include "support/Snapshot.h"

#include <functional>

// MIDI learn from the main page: the overlay, a control picked on screen, MIDI through the
// processor's audio block, the refresh that reports the assignment, and removal by right-click.

namespace
{
using liveMidi::controllerSource, liveMidi::noteSource;

// Sums the counters of all voices, so that comparing the total before and after a message shows a
// hit on any drum, not just on the one being learned.
int totalHits (const Radir& radir)
{
    int total = 0;
    for (const auto& counter : radir.hitCounters)
        total += counter.load();
    return total;
}
} // namespace

class MidiLearn : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }
    drumsUI::LearnLayer& layer() { return content().learnLayer; }

    /** Where the overlay paints its mark for a control, in the layer's coordinates. */
    juce::Rectangle<int> area (juce::Component& component)
    {
        // A component's bounds are relative to its parent, so the parent is the source of the
        // conversion. Passing the component itself would add its position twice.
        return layer().getLocalArea (component.getParentComponent(), component.getBounds());
    }

    /** The overlay alone, over nothing, so that its colours read as painted. */
    juce::Image overlay() { return snapshot (layer()); }

    static bool marked (const juce::Image& image, juce::Point<int> at, juce::Colour colour)
    {
        const auto painted = image.getPixelAt (at.x, at.y);
        // Opacity is tested on its own and then set to full, so a half-transparent pixel on a
        // smoothed edge can still match the opaque palette colour. An unpainted pixel fails the
        // first test whatever its colour.
        return painted.getAlpha() >= 128 && similarColour (painted.withAlpha (1.0f), colour, 24);
    }

    /** The mint outline on a control's left edge. */
    bool outlined (const juce::Image& image, juce::Component& component)
    {
        const auto bounds = area (component);
        return marked (image, { bounds.getX(), bounds.getCentreY() }, drumsUI::mint);
    }

    /** The amber ring just outside a control's left edge. */
    bool chosen (const juce::Image& image, juce::Component& component)
    {
        const auto bounds = area (component);
        // Sampled two pixels further left than the mint outline: for a control whose left edge is
        // at x = 40 the ring is read at 38 and the outline at 40, so the two marks are told apart
        // by place as well as by colour.
        return marked (image, { bounds.getX() - 2, bounds.getCentreY() }, drumsUI::amber);
    }

    juce::String status() { return content().statusLabel.getText(); }

    PerformanceProbe p { *radir };
    // Bound to radir while the fixture is being constructed, so the base class must have created
    // radir in its own constructor; doing that in SetUp would be too late.
    ParameterProbe values { radir->parameters };
};

TEST_F (MidiLearn, aControlChosenOnScreenLearnsTheNextNoteOrControllerAndSurvivesAReload)
{
    open (true);

    // Recording armed while the sequencer runs: the learning gesture must still neither sound
    // nor land in the pattern.
    values.set ("record", 1.0f);
    values.set ("run", 1.0f);

    struct Case
    {
        const char* control;
        // The first message is learned and the second one is sent once learning is over. Both come
        // from the same source, or the second would not reach the new assignment.
        juce::MidiMessage learn, use;
        int source;
        int target;
        std::function<void()> check;
    };
    // The values are chosen so that a side effect of learning would show. If the click or the
    // learning note also toggled mute-3, it would end at 0 instead of 1. The controller is learned
    // at 3 and used at 100, so master must end at 100/127, about 0.787, and not near 0.02.
    const Case cases[] = {
        { "mute-3", juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), juce::MidiMessage::noteOn (10, 36, (juce::uint8) 90),
          noteSource (10, 36), p.target ("v3_mute"), [this] { EXPECT_FLOAT_EQ (values ("v3_mute"), 1.0f) << "a note toggles it"; } },
        { "control-master", juce::MidiMessage::controllerEvent (1, 7, 3), juce::MidiMessage::controllerEvent (1, 7, 100),
          controllerSource (1, 7), p.target ("master"),
          [this] { EXPECT_NEAR (values ("master"), 100.0f / 127.0f, 1e-5f) << "a controller sets it"; } },
        { "lane-5", juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100),
          noteSource (2, 60), p.hit (5), [this] { EXPECT_EQ (radir->hitCounters[5].load(), 1) << "the note plays its drum"; } },
    };

    // Nothing is reset between the cases, so the assignments pile up and the reload after the loop
    // has to bring back all three together.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.control);
        input.click (find ("midi-learn"));
        ASSERT_EQ (content().learnMode, 1);
        ASSERT_TRUE (layer().isVisible());

        input.click (find (c.control));
        EXPECT_EQ (radir->learnTarget.load(), c.target);
        EXPECT_EQ (status(), "Selected " + radir->targetName (c.target)
                                 + " (amber). Send a MIDI note or CC. Mint outlines are other targets. Esc cancels.");

        // Counted after the click, so that the learning message and the refresh are all that lies
        // between these values and the comparison.
        const int hitsBefore = totalHits (*radir), recordedBefore = radir->recordedHits.load();
        liveMidi::play (*radir, { c.learn });
        content().timerCallback();
        EXPECT_EQ (totalHits (*radir), hitsBefore) << "the learning gesture plays nothing";
        EXPECT_EQ (radir->recordedHits.load(), recordedBefore) << "nor is it recorded";
        EXPECT_EQ (radir->midiMap[(size_t) c.source].load(), c.target);
        EXPECT_EQ (content().learnMode, 0);
        EXPECT_FALSE (layer().isVisible());
        EXPECT_EQ (status(), "Assigned " + radir->targetName (c.target) + ". Use Maps to view or remove assignments.");

        // The same source now operates its control, since learnMode is back at 0.
        liveMidi::play (*radir, { c.use });
        content().timerCallback();
        c.check();
    }

    const auto restored = liveMidi::reloaded (*radir);
    for (const auto& c : cases)
        EXPECT_EQ (restored->midiMap[(size_t) c.source].load(), c.target) << c.control;
}

TEST_F (MidiLearn, enteringLearnOnTheGridPicksTheSelectedDrumSoANoteSentAtOnceAssignsIt)
{
    open (true);
    // Drum 8 is selected because learning on the grid otherwise starts with drum 0, as the other
    // tests show; a pick that ignored the selection would be noticed.
    content().select (8, 0, false);
    input.click (find ("midi-learn"));

    EXPECT_EQ (layer().selected.get(), &find ("hit-8"));
    EXPECT_EQ (radir->learnTarget.load(), p.hit (8));
    EXPECT_EQ (content().header.learnLabel.getText(), "Learning " + radir->targetName (p.hit (8)));

    liveMidi::play (*radir, { juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100) });
    // Ends the first round of learning, so the next click on midi-learn starts a new one.
    content().timerCallback();
    EXPECT_EQ (radir->midiMap[(size_t) noteSource (1, 70)].load(), p.hit (8));

    // On another page nothing is picked in advance.
    content().setPage (MainPage::voiceFx);
    input.click (find ("midi-learn"));
    EXPECT_EQ (layer().selected.get(), nullptr);
    EXPECT_EQ (radir->learnTarget.load(), -1);
    EXPECT_EQ (status(), "Choose a mint-outlined control, then send a MIDI note or CC. Esc cancels.");
    EXPECT_EQ (content().header.learnLabel.getText(), "LEARN  /  Click the control or Hit button to assign. Escape cancels.");

    // Labels, empty space and Maps pick nothing and only repeat the prompt.
    const auto& label = content().header.learnLabel;
    // Each point is in the coordinates of the component beside it, which is why the label is given
    // as a place on the whole content.
    const std::pair<juce::Component*, juce::Point<float>> nothing[] = {
        { &find ("maps"), find ("maps").getLocalBounds().getCentre().toFloat() },
        { &content(), { 100.0f, 25.0f } }, // the wordmark
        { &content(), onPage (label).getCentre().toFloat() },
    };
    for (const auto& [component, at] : nothing)
    {
        // Emptied before the click, so the prompt read afterwards was written by this click and
        // not left over from the one before.
        content().setStatus ({});
        input.click (*component, at);
        EXPECT_EQ (layer().selected.get(), nullptr);
        EXPECT_EQ (radir->learnTarget.load(), -1);
        EXPECT_EQ (status(), "Choose a mint-outlined control, then send a MIDI note or CC. Esc cancels.");
    }
    EXPECT_EQ (content().mappingWindow, nullptr) << "Maps does not open while learning";
}

TEST_F (MidiLearn, aRightClickOrCtrlClickRemovesEveryAssignmentOfTheControl)
{
    open (true);
    const std::pair<const char*, juce::ModifierKeys> gestures[] = {
        { "right-click", juce::ModifierKeys::rightButtonModifier },
        { "ctrl-click", juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier },
    };

    // Both gestures go through the full setup again, because the first one leaves no mapping for
    // the second to remove.
    for (const auto& [gesture, mods] : gestures)
    {
        SCOPED_TRACE (gesture);
        // Two MIDI sources on different channels and two keys lead to one drum. A removal that
        // stopped at the first match, or looked in only one of the maps, would leave an entry
        // behind.
        radir->midiMap[(size_t) noteSource (1, 60)] = p.hit (0);
        radir->midiMap[(size_t) controllerSource (3, 20)] = p.hit (0);
        radir->keyMap['Q'] = p.hit (0);
        radir->keyMap['A'] = p.hit (0);

        input.click (find ("midi-learn"));
        ASSERT_EQ (radir->learnTarget.load(), p.hit (0)) << "the selected drum is pending";
        // The click lands on the lane button while learning had picked the drum's Hit button. Both
        // stand for the same target, so the removal has to go by target and not by component.
        input.click (find ("lane-0"), {}, mods);

        EXPECT_EQ (radir->midiMap[(size_t) noteSource (1, 60)].load(), -1);
        EXPECT_EQ (radir->midiMap[(size_t) controllerSource (3, 20)].load(), -1);
        EXPECT_EQ (radir->keyMap['Q'].load(), -1);
        EXPECT_EQ (radir->keyMap['A'].load(), -1);
        EXPECT_EQ (radir->learnTarget.load(), -1) << "nor is it still waiting for MIDI";
        // This test never writes the entry for S; it belongs to the mappings the fixture starts
        // with.
        EXPECT_EQ (radir->keyMap['S'].load(), p.hit (1)) << "other controls keep theirs";
        EXPECT_EQ (content().learnMode, 0);
        EXPECT_EQ (status(), "Removed mappings for " + radir->targetName (p.hit (0)) + ".");
    }
}

TEST_F (MidiLearn, escapeEndsLearningTurnsKeysOffAndTheNextNoteIsNotLearned)
{
    open (true);
    // Key learning and MIDI learning must end in the same state, down to the same status text.
    for (const char* mode : { "key-learn", "midi-learn" })
    {
        SCOPED_TRACE (mode);
        input.click (find (mode));
        ASSERT_NE (content().learnMode, 0);

        EXPECT_TRUE (input.key (layer(), juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (content().learnMode, 0);
        EXPECT_FALSE (content().keysEnabled);
        EXPECT_FALSE (layer().isVisible());
        EXPECT_EQ (radir->learnTarget.load(), -1);
        EXPECT_EQ (status(), "Keyboard playing off. MIDI stays active; performance keys are released to the DAW.");
    }

    liveMidi::play (*radir, { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100) });
    EXPECT_EQ (radir->midiMap[(size_t) noteSource (1, 36)].load(), -1);
    EXPECT_EQ (radir->learnedTarget.load(), -1);
    // midiMap holds nothing for note 36 on channel 1, and yet drum 0 is hit once: playing a drum
    // does not need a learned assignment.
    EXPECT_EQ (radir->hitCounters[0].load(), 1) << "the note plays its drum as always";
}

TEST_F (MidiLearn, theOverlayOutlinesTargetsInMintAndTheChoiceInAmberOnEveryPage)
{
    open (true);
    input.click (find ("midi-learn"));

    auto image = overlay();
    EXPECT_TRUE (chosen (image, find ("hit-0")));
    // A sample of targets of different kinds; the two cells are opposite corners of the visible
    // grid.
    for (const char* id : { "cell-0-0", "cell-11-15", "mute-3", "control-master", "control-bpm", "restart", "v5_level", "record", "control-swing" })
        EXPECT_TRUE (outlined (image, find (id))) << id;
    // These are not targets, so the overlay must leave their left edge fully transparent. This can
    // only be seen because the overlay is drawn without the page beneath it.
    for (const char* id : { "maps", "help", "clear-pattern", "open-studio" })
        EXPECT_EQ (image.getPixelAt (area (find (id)).getX(), area (find (id)).getCentreY()).getAlpha(), 0) << id;

    // Switching pages while learning: through the overlay, and as any other page change does.
    input.click (find ("open-studio"));
    EXPECT_EQ (content().page, MainPage::soundStudio);
    EXPECT_EQ (layer().selected.get(), nullptr);
    EXPECT_EQ (radir->learnTarget.load(), -1) << "the choice belonged to the page before";
    EXPECT_EQ (status(), "Choose a mint-outlined control, then send a MIDI note or CC. Esc cancels.");

    // The grid comes last and has no page component in this table, so its turn checks the return
    // from another page.
    const std::pair<int, juce::Component*> pages[] = {
        { 1, &content().soundStudio }, { 2, &content().voiceFx }, { 3, &content().kitFx },
        { 4, &content().presets },     { 5, &content().modulation }, { 6, &content().sampleEditor },
        { 0, nullptr },
    };
    for (const auto& [number, pageComponent] : pages)
    {
        SCOPED_TRACE (number);
        content().setPage ((MainPage) number);
        ASSERT_EQ (content().learnMode, 1);

        int onPage = 0;
        // Used when the page has no target of its own. Otherwise the loop replaces it with the
        // first target inside the page component: onPage is 0 for that one only, and already 1 for
        // the next.
        juce::Component* pick = &find ("restart");
        image = overlay();
        for (const auto& target : layer().targets)
        {
            auto* component = target.component.get();
            ASSERT_NE (component, nullptr);
            EXPECT_TRUE (component->isShowing()) << component->getComponentID();
            EXPECT_EQ (target.target, content().learnable (component));
            // A choice that is still a target on the new page keeps its amber ring and is not
            // tested for mint. A disabled control stays in the list but must have no outline.
            if (component == layer().selected.get())
                EXPECT_TRUE (chosen (image, *component)) << "still pending from the page before";
            else
                EXPECT_EQ (outlined (image, *component), component->isEnabled()) << component->getComponentID();
            if (number != 0)
            {
                EXPECT_FALSE (component->getComponentID().startsWith ("cell-")) << "the grid is hidden";
            }
            if (pageComponent != nullptr && pageComponent->isParentOf (component) && onPage++ == 0)
                pick = component;
        }
        // The presets and sample editor pages are left out: they may have no targets of their own,
        // and the pick then falls back to restart.
        if (number == 1 || number == 2 || number == 3 || number == 5)
        {
            EXPECT_GT (onPage, 0) << "the page's own controls are targets";
        }

        input.click (*pick);
        EXPECT_EQ (layer().selected.get(), pick);
        EXPECT_EQ (radir->learnTarget.load(), content().learnable (pick));
        // Drawn again, because image dates from before the click and cannot show the new ring.
        EXPECT_TRUE (chosen (overlay(), *pick)) << pick->getComponentID();
    }
}
