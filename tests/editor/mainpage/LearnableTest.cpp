#include "support/EditorFixture.h"
#include "support/PerformanceProbe.h"

// Which learn target a component ID names: every form the page's controls use, and IDs that
// must not learn anything.

class Learnable : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }

    /** The learn target of a bare component with this ID placed on the page. */
    int targetOf (const juce::String& componentID)
    {
        juce::Component probe;
        probe.setComponentID (componentID);
        content().addChildComponent (probe);
        const int target = content().learnable (&probe);
        content().removeChildComponent (&probe);
        return target;
    }

    PerformanceProbe p { *radir };
};

TEST_F (Learnable, everyComponentIdFormNamesItsTarget)
{
    open();
    p.set ("bars", 2.0f);
    content().timerCallback();
    content().select (4, 16, false); // Open hat, on the second pattern page
    ASSERT_EQ (content().patternPage, 1);

    const auto parameter = [this] (const juce::String& id)
    {
        const int target = p.target (id);
        EXPECT_GE (target, 0) << id;
        return target;
    };

    const std::pair<const char*, int> cases[] = {
        // Parameter IDs, bare and behind the two prefixes.
        { "v3_tune", parameter ("v3_tune") },
        { "master", parameter ("master") },
        { "record", parameter ("record") },
        { "auditionEdits", parameter ("auditionEdits") },
        { "control-v2_decay", parameter ("v2_decay") },
        { "control-bpm", parameter ("bpm") },
        { "studio-v5_cutoff", parameter ("v5_cutoff") },
        { "studio-v11_mod2Rate", parameter ("v11_mod2Rate") },
        { "studio-filter", parameter ("v4_filterMode") },
        // Hits: the lane and Hit buttons name their voice, the pages' Hit buttons the selected one.
        { "hit-0", p.hit (0) },
        { "hit-7", p.hit (7) },
        { "lane-11", p.hit (11) },
        { "control-lane-2", p.hit (2) },
        { "studio-hit", p.hit (4) },
        { "fx-hit", p.hit (4) },
        { "sample-hit", p.hit (4) },
        { "trigger-drum", p.hit (4) },
        // Transport.
        { "play", parameter ("run") },
        { "transport-play", parameter ("run") },
        { "tempo", parameter ("bpm") },
        { "restart", p.action (Radir::Action::restart) },
        { "previous-step", p.action (Radir::Action::previousStep) },
        { "next-step", p.action (Radir::Action::nextStep) },
        { "trigger-step", p.action (Radir::Action::triggerStep) },
        { "stop", p.action (Radir::Action::stop) },
        // Solo, mute and the cells of the pattern page shown.
        { "solo-3", parameter ("v3_solo") },
        { "mute-10", parameter ("v10_mute") },
        { "cell-2-5", parameter (Radir::stepID (2, 21, "on")) },
        { "cell-11-15", parameter (Radir::stepID (11, 31, "on")) },
        { "cell-0-0", parameter (Radir::stepID (0, 16, "on")) },
        // Nothing to learn.
        { "", -1 },
        { "maps", -1 },
        { "help", -1 },
        { "open-studio", -1 },
        { "tab-0", -1 },
        { "learn-layer", -1 },
        { "studio-voice", -1 },
        { "studio-plot-1", -1 },
        { "control-", -1 },
        { "v12_tune", -1 },
        { "v3_nothing", -1 },
        { "hit-12", -1 },
        { "lane-x", -1 },
        { "hit-", -1 },
        { "solo-12", -1 },
        { "mute-", -1 },
        { "cell-2", -1 },
        { "cell-2-5-1", -1 },
        { "cell-x-5", -1 },
        { "play-", -1 },
        { "Stop", -1 },
    };

    for (const auto& [id, expected] : cases)
        EXPECT_EQ (targetOf (id), expected) << "\"" << id << "\"";
}

TEST_F (Learnable, aComponentWithoutATargetLearnsItsNearestParents)
{
    open();
    auto& page = content();
    EXPECT_EQ (page.learnable (nullptr), -1);
    EXPECT_EQ (page.learnable (&page), -1) << "the page itself is no target";

    // A knob's caption and value box learn the knob's parameter; an unassignable ID in between
    // is passed over.
    juce::Component knob, inner, caption;
    knob.setComponentID ("control-v1_pan");
    inner.setComponentID ("maps");
    knob.addChildComponent (inner);
    inner.addChildComponent (caption);
    page.addChildComponent (knob);
    EXPECT_EQ (page.learnable (&caption), p.target ("v1_pan"));
    EXPECT_EQ (page.learnable (&inner), p.target ("v1_pan"));

    // The walk ends at the page: an unassignable control directly on it learns nothing.
    knob.setComponentID ("clear-pattern");
    EXPECT_EQ (page.learnable (&caption), -1);
    page.removeChildComponent (&knob);

    // The real controls: a cell follows the pattern page shown; a knob's slider its knob.
    p.set ("bars", 2.0f);
    page.timerCallback();
    page.showPage (0);
    auto& cell = find ("cell-3-2");
    EXPECT_EQ (page.learnable (&cell), p.target (Radir::stepID (3, 2, "on")));
    page.showPage (1);
    EXPECT_EQ (page.learnable (&cell), p.target (Radir::stepID (3, 18, "on")));
    EXPECT_EQ (page.learnable (&find ("v0_level")), p.target ("v0_level"));
}
