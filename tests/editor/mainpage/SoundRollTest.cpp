/*
 * Tests the dice button that gives the drum voices new sounds through a background worker. A click
 * starts the worker, the worker sets done when its result is ready, and the page's next
 * timerCallback either applies that result as one undo step or drops it. The tests call
 * timerCallback themselves, which lets them look at or change the kit between the two moments.
 * They compare kits as soundDice::State snapshots, and the fixture points the sample library at a
 * temporary folder through an environment variable that belongs to the whole process.
 */
#include "content/dice/SoundDiceWorker.h"
#include "support/EditorFixture.h"
#include "support/Eventually.h"
#include "support/ParameterProbe.h"
#include "support/TestAudioFiles.h"
#include "support/TestCatalogues.h"
#include "support/VoiceContent.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
const char* const libraryVariable = "ZURE_DRUMS_TEST_SAMPLE_LIBRARY";
} // namespace

/** The main page with a sample library of one kick, which the roll's worker reads. */
class MainPageSoundRoll : public EditorFixture
{
protected:
    void SetUp() override
    {
        // Read before anything that can fail: TearDown runs even after a fatal assertion in SetUp,
        // and it writes this value back.
        savedLibrary = juce::SystemStats::getEnvironmentVariable (libraryVariable, {});
        folder.file ("Pack").createDirectory();
        ASSERT_TRUE (testAudio::write (folder.file ("Pack/kick.wav"), testAudio::sine (1, 4000, 0.01), 16000.0,
                                       testAudio::Format::wav, 16));
        testCatalogues::write (folder.file ("Pack"), { testCatalogues::categorised ("kick.wav", "Kick", 0.25) });
        // Set before the window opens, so that nothing the page starts can see the previous
        // library path.
        setenv (libraryVariable, folder.root.getFullPathName().toRawUTF8(), 1);
        open (true);
    }

    void TearDown() override
    {
        // The window goes first, and with it a worker that may still be running; only then may the
        // variable change back.
        EditorFixture::TearDown();
        setenv (libraryVariable, savedLibrary.toRawUTF8(), 1);
    }

    EditorContent& content() const { return editor->content; }
    juce::String status() const { return content().statusLabel.getText(); }
    juce::Button& dice() { return find<juce::Button> ("dice-sounds"); }
    // The property is absent until a roll has been applied, so 5 stands in for it here.
    int face() { return dice().getProperties().getWithDefault ("diceFace", 5); }

    soundDice::State kit() const
    {
        soundDice::State state;
        state.capture (*radir);
        return state;
    }

    /** The same samples, and every value the same up to the rounding of a trip through the
        parameters' normalised range. */
    static ::testing::AssertionResult sameSounds (const soundDice::State& a, const soundDice::State& b)
    {
        for (int v = 0; v < numVoices; ++v)
        {
            // Samples are shared pointers, so this asks for the very same object and not for equal
            // audio.
            if (a.samples[(size_t) v] != b.samples[(size_t) v])
                return ::testing::AssertionFailure() << "voice " << v << "'s sample";
            // The tolerance is relative above 1 and fixed below it: a value of 200 may be off by
            // 0.02, a value of 0.5 by 0.0001.
            for (int f = 0; f < soundDice::numFields; ++f)
                if (std::abs (a.values[v][f] - b.values[v][f]) > 1.0e-4f * std::max (1.0f, std::abs (a.values[v][f])))
                    return ::testing::AssertionFailure() << "voice " << v << " " << soundDice::fields[f] << ": "
                                                         << a.values[v][f] << " and " << b.values[v][f];
        }
        return ::testing::AssertionSuccess();
    }

    /** Clicks the dice and waits until the worker has its result; the page has not taken it yet. */
    juce::int64 rollAndWait()
    {
        input.click (dice());
        auto* worker = content().rollWorker.get();
        if (worker == nullptr)
        {
            // GoogleTest's ASSERT macros can't be used in a function that returns a value, so the
            // failure is recorded by hand and the function leaves before it uses the null pointer.
            ADD_FAILURE() << "no roll started";
            return 0;
        }
        // The result belongs to the worker's thread until done is set, so it may be read only
        // after this acquire load has returned true.
        EXPECT_TRUE (eventually ([worker] { return worker->done.load (std::memory_order_acquire); }));
        return worker->result.seed;
    }

    testAudio::Folder folder;
    juce::String savedLibrary;
    ParameterProbe probe { radir->parameters };
};

TEST_F (MainPageSoundRoll, aRollAppliesAsOneUndoStepAndASecondClickWhileItRunsDoesNothing)
{
    const auto before = kit();
    EXPECT_EQ (face(), 5) << "the face before the first roll";

    input.click (dice());
    auto* worker = content().rollWorker.get();
    ASSERT_NE (worker, nullptr);
    EXPECT_FALSE (dice().isEnabled());
    EXPECT_EQ (dice().getTitle(), "Rolling drum sounds");
    EXPECT_EQ (status(), "Rolling drum sounds... Your pattern keeps playing.");

    // The button is disabled, and the action itself refuses a second roll too.
    content().rollSounds();
    // The same pointer means that the running worker was neither replaced nor restarted.
    EXPECT_EQ (content().rollWorker.get(), worker);

    ASSERT_TRUE (eventually ([worker] { return worker->done.load (std::memory_order_acquire); }));
    // Copied now because the next refresh destroys the worker, and the pointer must not be used
    // after that.
    const auto seed = worker->result.seed;
    EXPECT_EQ (kit(), before) << "nothing changes before the refresh takes the result";

    content().timerCallback();
    EXPECT_EQ (content().rollWorker, nullptr);
    EXPECT_TRUE (dice().isEnabled());
    EXPECT_EQ (dice().getTitle(), "Roll drum sounds");
    EXPECT_EQ (face(), soundDice::diceFace (seed));
    EXPECT_EQ (status(), "New drum sounds rolled. Beat, tempo, mix and FX kept. Undo edit restores your previous sounds.");
    EXPECT_EQ (content().undoManager.getUndoDescription(), "Roll drum sounds");

    const auto after = kit();
    EXPECT_NE (after, before);
    ASSERT_NE (after.samples[0], nullptr);
    EXPECT_EQ (after.samples[0]->name, "kick.wav");

    // One step brings every voice's sound back at once, and redo the rolled ones.
    content().undoManager.undo();
    // Undo and redo write the values through the parameters' normalised range, so an exact
    // comparison could fail on rounding.
    EXPECT_TRUE (sameSounds (kit(), before));
    EXPECT_FALSE (content().undoManager.canUndo());
    content().undoManager.redo();
    EXPECT_TRUE (sameSounds (kit(), after));
}

TEST_F (MainPageSoundRoll, aRollIsDroppedWhenTheKitOrThePatternGenerationChangedMeanwhile)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool applied;
    };
    // The cases run one after another in the same window and their changes add up. That does no
    // harm, because each roll starts from the kit as the case before left it.
    const Case cases[] = {
        { "a compared sound field", [this] { probe.set (Radir::id (2, "tune"), probe (Radir::id (2, "tune")) + 3.0f); }, false },
        { "a voice's sample", [this] { radir->sampleStore.replace (1, voiceContent::sample (1, 64, 0.3f)); }, false },
        { "a cleared pattern", [this] { content().clearPattern(); }, false },
        { "a generated pattern", [this] { input.click (find ("random-pattern")); }, false },
        { "level, pan and mute", [this]
          {
              probe.set (Radir::id (4, "level"), 0.2f);
              probe.set (Radir::id (4, "pan"), -0.5f);
              probe.set (Radir::id (4, "mute"), 1.0f);
          }, true },
        { "a step written into the pattern", [this] { probe.set (Radir::stepID (0, 3, "on"), 1.0f); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rollAndWait();
        c.change();
        // Captured after the change and before the refresh, so any later difference comes from the
        // roll alone.
        const auto changed = kit();
        const int steps = content().undoManager.getNumActionsInCurrentTransaction();
        const auto description = content().undoManager.getUndoDescription();
        const auto message = status();
        // Clearing or generating a pattern may already have dropped the worker; the status line
        // then shows that action's message instead of the cancellation.
        const bool taken = content().rollWorker == nullptr; // the change ran a refresh of its own

        content().timerCallback();
        EXPECT_EQ (content().rollWorker, nullptr);
        EXPECT_TRUE (dice().isEnabled());
        if (c.applied)
        {
            EXPECT_NE (kit(), changed);
            EXPECT_EQ (content().undoManager.getUndoDescription(), "Roll drum sounds");
        }
        else
        {
            EXPECT_EQ (kit(), changed) << "the kit stays as it is";
            EXPECT_EQ (content().undoManager.getUndoDescription(), description);
            // A dropped roll must not open a transaction or add to the current one, or the next
            // undo would do more or less than its description says.
            EXPECT_EQ (content().undoManager.getNumActionsInCurrentTransaction(), steps);
            if (! taken)
            {
                EXPECT_EQ (status(), "Sound roll cancelled because the kit changed. Roll again to use the current kit.");
            }
            else
            {
                EXPECT_EQ (status(), message) << "the change's own message follows the cancelled roll's";
            }
        }
    }
}

TEST_F (MainPageSoundRoll, closingTheWindowDuringARollWaitsForItsThread)
{
    soundDice::Samples samples {};
    samples[0] = voiceContent::sample (1, 64, 0.7f);
    radir->sampleStore.publish (samples);
    // The baseline counts the local reference and those the store keeps after publishing, so it
    // has to be taken between publish and the click.
    const auto uses = samples[0].use_count();

    input.click (dice());
    ASSERT_NE (content().rollWorker, nullptr);
    EXPECT_GT (samples[0].use_count(), uses) << "the roll holds the sounds it started from";

    // No refresh runs between the click and this call, so the result can't have been taken. The
    // editor must not be used from here on; kit() reads only radir.
    close();
    EXPECT_EQ (samples[0].use_count(), uses) << "the worker is gone with the window, its thread ended";
    EXPECT_EQ (kit().samples[0], samples[0]) << "and nothing was applied";
}
