/*
 * Tests the button that replaces the pattern with a generated beat, by clicking it in an open
 * editor. nextPattern seeds the page's random source and runs the generator itself with the seed
 * the click will draw, so a test can compare the parameters after the click with a known pattern.
 * It has to run before the click, with nothing else drawing from that source in between. Besides
 * the steps, the tests check the status text, the undo history, the mask of known bars and the
 * page state that the click resets.
 */
#include "editor/beats/MusicalPatterns.h"
#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"
#include "support/WriteLog.h"

using factoryPresets::house;
using factoryPresets::styles;
using factoryPresets::trap;

namespace
{
const juce::Identifier knownBars { "patternKnownBars" };
const char* const fields[] = { "on", "vel", "pitch", "gate", "prob", "accent" };
} // namespace

class RandomPattern : public EditorFixture
{
protected:
    void SetUp() override { open (true); }

    EditorContent& content() const { return editor->content; }
    juce::String status() const { return content().statusLabel.getText(); }

    /** Chooses in the style box as the user does; item 1 is "All styles". */
    void chooseStyle (int style) { find<juce::ComboBox> ("random-pattern-style").setSelectedId (style + 2, juce::sendNotificationSync); }

    /** The pattern the next click makes: the page's random source gives the seed. */
    musicalPatterns::Pattern nextPattern (int style, int bars, int stepsPerBar, juce::int64 pageSeed)
    {
        // A separate juce::Random with the same seed returns the same first nextInt64, so the
        // page's own source is still unspent when the button draws from it.
        content().random.setSeed (pageSeed);
        return musicalPatterns::generate (style, bars, stepsPerBar, juce::Random (pageSeed).nextInt64());
    }

    /** Every step field of every voice, in plain values. */
    std::vector<float> steps() const
    {
        // Values are stored by voice, then step, then field, so two snapshots are equal only if
        // each step field matches.
        std::vector<float> values;
        for (int v = 0; v < numVoices; ++v)
            for (int s = 0; s < maxSteps; ++s)
                for (const char* field : fields)
                    values.push_back (probe (Radir::stepID (v, s, field)));
        return values;
    }

    // Built together with the fixture object, before SetUp runs, so radir has to exist as soon as
    // the base class is constructed.
    ParameterProbe probe { radir->parameters };
};

TEST_F (RandomPattern, aGeneratedBeatReplacesEveryStepAsOneUndoStep)
{
    // A factory beat with pitch, chance and accent details that the new beat must not keep.
    radir->loadFactoryPreset (10, true, true);
    probe.set ("bars", 2.0f);
    probe.set ("resolution", 2.0f);
    // Two bars of 32 steps cover 64 steps: 3 and 40 lie inside the new pattern and 200 beyond it,
    // so both ranges have details to lose.
    for (int s : { 3, 40, 200 })
    {
        probe.set (Radir::stepID (2, s, "pitch"), 5.0f);
        probe.set (Radir::stepID (2, s, "prob"), 0.5f);
        probe.set (Radir::stepID (2, s, "accent"), 1.0f);
    }
    probe.set ("record", 1.0f);
    radir->takeUndoAvailable = true;
    radir->editAudition = 5;
    content().showPage (3);
    content().bottomBar.followButton.setToggleState (true, juce::dontSendNotification);
    content().timerCallback();
    // Taken after all the setup, because the undo at the end has to return to exactly this state.
    const auto before = steps();
    const auto beforeKnownBars = radir->parameters.state[knownBars];
    const int generation = radir->patternGeneration.load();

    chooseStyle (house);
    const auto expected = nextPattern (house, 2, 32, 99);
    // Starts here so that it holds the writes of the click and none from the setup.
    WriteLog log (*radir);
    input.click (find ("random-pattern"));

    EXPECT_EQ (status(), "House / 2 bars generated. Sounds and tempo kept. Undo edit restores your previous beat.");
    EXPECT_EQ (content().undoManager.getUndoDescription(), "Random pattern");
    EXPECT_EQ (radir->parameters.state[knownBars], juce::var (3));
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
        {
            const auto& cell = expected.cells[v][s];
            // Steps from 64 on must get the plain velocity 0.8 and gate 1, whatever the generated
            // cells hold there.
            const bool inside = s < 64;
            ASSERT_EQ (probe (Radir::stepID (v, s, "on")), cell.on ? 1.0f : 0.0f) << v << "/" << s;
            ASSERT_NEAR (probe (Radir::stepID (v, s, "vel")), inside ? cell.velocity : 0.8f, 1.0e-6f);
            ASSERT_NEAR (probe (Radir::stepID (v, s, "gate")), inside ? cell.gate : 1.0f, 1.0e-6f);
            ASSERT_EQ (probe (Radir::stepID (v, s, "pitch")), 0.0f);
            ASSERT_EQ (probe (Radir::stepID (v, s, "prob")), 1.0f);
            ASSERT_EQ (probe (Radir::stepID (v, s, "accent")), 0.0f);
        }

    // A wholesale change: recording disarmed, a new generation, take and audition forgotten.
    EXPECT_FLOAT_EQ (probe ("record"), 0.0f);
    EXPECT_EQ (radir->patternGeneration.load(), generation + 1);
    EXPECT_FALSE (radir->takeUndoAvailable.load());
    EXPECT_EQ (radir->editAudition.load(), -1);
    EXPECT_FALSE (content().bottomBar.followButton.getToggleState());
    EXPECT_EQ (content().patternPage, 0);
    EXPECT_EQ (content().selectedStep, 0);
    EXPECT_TRUE (content().grid.cells[0][0].getToggleState()) << "the grid shows the new beat at once";

    // Only what changed is written, each in a gesture of its own; sounds and tempo stay.
    for (const auto& id : log.written())
    {
        // The click also disarms recording; that id names no step, so the check below would fail
        // on it.
        if (id == "record")
            continue;
        EXPECT_TRUE (id.startsWith ("v") && id.contains ("_s")) << id;
        EXPECT_TRUE (log.oneGesture (id)) << id;
    }

    content().undoManager.undo();
    EXPECT_EQ (steps(), before);
    EXPECT_EQ (radir->parameters.state[knownBars], beforeKnownBars);
}

TEST_F (RandomPattern, allStylesDrawsOneAndTheMessageNamesItWithTheRightBarWord)
{
    probe.set ("bars", 1.0f);
    content().timerCallback();
    // Style -1 leaves the choice to the generator, so the expected message takes its name from the
    // style stored in the result.
    const auto expected = nextPattern (-1, 1, 16, 12345);
    input.click (find ("random-pattern"));
    EXPECT_EQ (status(), juce::String (styles[(size_t) expected.style].name)
                             + " / 1 bar generated. Sounds and tempo kept. Undo edit restores your previous beat.");
    EXPECT_EQ (radir->parameters.state[knownBars], juce::var (1));

    for (int s = 16; s < maxSteps; ++s)
    {
        ASSERT_EQ (probe (Radir::stepID (3, s, "on")), 0.0f);
        ASSERT_FLOAT_EQ (probe (Radir::stepID (3, s, "gate")), 1.0f) << "beyond the pattern: a plain step";
    }
    // A rest inside the bar has gate 0.8 and a cleared step has gate 1, so the gate tells which of
    // the two an empty step is.
    for (int s = 0; s < 16; ++s)
        if (! expected.cells[9][s].on)
        {
            ASSERT_FLOAT_EQ (probe (Radir::stepID (9, s, "gate")), 0.8f) << "inside: the generator's rest";
        }
}

TEST_F (RandomPattern, twoClicksAreTwoStepsThatUndoBackToTheStart)
{
    radir->loadFactoryPreset (4, true, true);
    content().timerCallback();
    const auto start = steps();

    chooseStyle (trap);
    input.click (find ("random-pattern"));
    const auto first = steps();
    // The random source is not seeded again between the clicks, so this one draws the next seed.
    input.click (find ("random-pattern"));
    EXPECT_NE (steps(), first) << "a new seed each time";

    content().undoManager.undo();
    EXPECT_EQ (steps(), first);
    content().undoManager.undo();
    EXPECT_EQ (steps(), start);
    // Loading the factory preset must not have left an undo step of its own.
    EXPECT_FALSE (content().undoManager.canUndo());

    // The style box's own message.
    chooseStyle (-1);
    EXPECT_EQ (status(), "Random style: All styles. Click Random to create a new beat.");
    EXPECT_EQ (content().toolbar.randomStyle, -1);
}
