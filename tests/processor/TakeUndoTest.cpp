/*
 * Plays recorded hits into a processor and checks what undoing a take puts back. Hits are queued
 * by hit(), reach the step parameters in flushPerformance(), and are taken back by
 * undoRecording(), so the tests flush before they undo. The pattern generation ties a backup to
 * the pattern it was taken from: replacing the pattern or undoing a take moves it on.
 * Whole-pattern snapshots before and after show that no other step was touched.
 */
#include "Plugin.h"
#include "support/PerformanceProbe.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct StepValues
{
    float on, vel;
    // The comparison is exact on purpose: undo has to put back the very values it saved, not near
    // ones.
    bool operator== (const StepValues& other) const { return on == other.on && vel == other.vel; }
};

struct TakeUndo : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    PerformanceProbe probe() const { return { *radir }; }
    // A new processor drops the takes, queue and parameters of the case before it.
    void restart() { radir = std::make_unique<Radir>(); }

    /** What the audio thread queues for a live hit of the given take. */
    void hit (int take, int voice, int step, float velocity, int replaceSteps = 0)
    {
        radir->liveRecording().setTake (take);
        // The current generation is read for each hit, so a hit made after replacePattern() counts
        // towards the new pattern.
        radir->liveRecording().followGeneration (radir->patternGeneration.load());
        radir->pushPerformance (Radir::PerformanceEvent::recordedHit, voice, step, velocity, replaceSteps);
    }

    /** What the editor does when it replaces the whole pattern. */
    void replacePattern (const std::function<void()>& write)
    {
        // Hits still queued go into the old pattern first; otherwise a later flush would meet them
        // after the new one is written. The undo flag is cleared and the generation moved only
        // once the new steps are in place.
        radir->flushPerformance();
        write();
        radir->takeUndoAvailable = false;
        radir->patternGeneration += 1;
    }

    StepValues step (int voice, int s) const
    {
        return { probe().get (PerformanceProbe::stepID (voice, s, "on")), probe().get (PerformanceProbe::stepID (voice, s, "vel")) };
    }

    std::vector<StepValues> pattern() const
    {
        // Voices come one after another, each with its full maxSteps, so two snapshots compare
        // step by step, including steps past the length in use.
        std::vector<StepValues> all;
        for (int v = 0; v < numVoices; ++v)
            for (int s = 0; s < maxSteps; ++s)
                all.push_back (step (v, s));
        return all;
    }
};
} // namespace

TEST_F (TakeUndo, aReplacingTakeClearsTheStartOfThePatternAndUndoPutsItBackExactly)
{
    struct Case
    {
        int replaceSteps, clearedSteps;
    };
    // The second case asks for 1000 steps, more than a pattern holds, and expects the clearing to
    // end at 256.
    for (const auto& c : { Case { 32, 32 }, Case { 1000, 256 } })
    {
        restart();
        probe().setStep (0, 0, 1.0f, 0.35f);
        probe().setStep (4, 31, 1.0f, 0.2f);
        probe().setStep (7, 32, 1.0f, 0.45f);
        probe().setStep (11, 255, 1.0f, 0.55f);
        // This step is off but has a velocity of its own. The hit below turns it on at 0.9, and
        // undo must bring back both the off state and 0.65.
        probe().setStep (2, 5, 0.0f, 0.65f);
        probe().set ("record", 1.0f);
        const auto before = pattern();

        hit (1, 2, 5, 0.9f, c.replaceSteps);
        radir->flushPerformance();

        EXPECT_EQ (step (0, 0).on, 0.0f) << c.replaceSteps;
        EXPECT_EQ (step (4, 31).on, 0.0f) << c.replaceSteps;
        // Step 32 is the first one past a 32-step clearing: it stays on in the first case and goes
        // off in the second.
        EXPECT_EQ (step (7, 32).on, c.clearedSteps > 32 ? 0.0f : 1.0f) << c.replaceSteps;
        EXPECT_EQ (step (11, 255).on, c.clearedSteps > 255 ? 0.0f : 1.0f) << c.replaceSteps;
        EXPECT_EQ (step (2, 5).on, 1.0f);
        EXPECT_NEAR (step (2, 5).vel, 0.9f, 1e-6f);
        EXPECT_TRUE (radir->takeUndoAvailable.load());
        EXPECT_EQ (radir->recordedHits.load(), 1);

        // Read after the take is applied, so that the difference below is the undo's own single
        // move.
        const int generation = radir->patternGeneration.load();
        radir->undoRecording();

        EXPECT_TRUE (pattern() == before) << c.replaceSteps;
        EXPECT_EQ (probe().get ("record"), 0.0f);
        EXPECT_EQ (radir->patternGeneration.load(), generation + 1);
        EXPECT_FALSE (radir->takeUndoAvailable.load());
    }
}

TEST_F (TakeUndo, twoHitsOnOneStepRestoreTheValueFromBeforeTheFirst)
{
    probe().setStep (3, 6, 1.0f, 0.3f);
    hit (1, 3, 6, 0.9f);
    // The second hit finds 0.9 in the step. Saving that as the backup would lose the 0.3 from
    // before the take.
    hit (1, 3, 6, 0.5f);
    radir->flushPerformance();
    EXPECT_NEAR (step (3, 6).vel, 0.5f, 1e-6f);

    radir->undoRecording();
    EXPECT_EQ (step (3, 6).on, 1.0f);
    EXPECT_NEAR (step (3, 6).vel, 0.3f, 1e-6f);
}

TEST_F (TakeUndo, onlyTheLatestTakeIsUndone)
{
    hit (1, 0, 0, 0.9f);
    hit (2, 1, 1, 0.9f);
    radir->flushPerformance();

    radir->undoRecording();
    // Take 1 stays in the pattern, because take 2 was the latest when undo ran.
    EXPECT_EQ (step (0, 0).on, 1.0f);
    EXPECT_EQ (step (1, 1).on, 0.0f);

    // One level only: a second undo finds nothing to put back.
    const auto afterFirstUndo = pattern();
    radir->undoRecording();
    EXPECT_TRUE (pattern() == afterFirstUndo);
}

TEST_F (TakeUndo, undoWithNothingRecordedOnlyDisarmsAndMovesTheGeneration)
{
    probe().setStep (5, 9, 1.0f, 0.4f);
    probe().set ("record", 1.0f);
    const auto before = pattern();
    const int generation = radir->patternGeneration.load();

    radir->undoRecording();

    EXPECT_TRUE (pattern() == before);
    EXPECT_EQ (probe().get ("record"), 0.0f);
    // The generation moves even though no step changed.
    EXPECT_EQ (radir->patternGeneration.load(), generation + 1);
}

TEST_F (TakeUndo, aTakeBackupNeverReachesAPatternThatReplacedIt)
{
    // A take writes step 3 of the kick; then the editor generates a new pattern that uses it.
    hit (1, 0, 3, 0.9f);
    radir->flushPerformance();
    replacePattern ([this] {
        probe().setStep (0, 3, 1.0f, 0.7f);
        probe().setStep (1, 1, 1.0f, 0.6f);
    });
    const auto generated = pattern();

    // Before the take, step 3 was off. Writing that backup here would wipe out the generated 0.7.
    radir->undoRecording();
    EXPECT_TRUE (pattern() == generated) << "undo wrote the replaced pattern's step back";
}

TEST_F (TakeUndo, aTakeThatGoesOnAfterThePatternWasReplacedUndoesOnlyItsNewHits)
{
    hit (1, 0, 3, 0.9f);
    radir->flushPerformance();
    replacePattern ([this] { probe().setStep (0, 3, 1.0f, 0.7f); });
    const auto generated = pattern();

    // The same take keeps recording into the new pattern.
    hit (1, 1, 2, 0.8f);
    // This hit lands on a step the take had already written in the old pattern. Its backup has to
    // be the generated 0.7, not the value saved before the first hit.
    hit (1, 0, 3, 0.4f);
    radir->flushPerformance();
    EXPECT_TRUE (radir->takeUndoAvailable.load());

    radir->undoRecording();
    EXPECT_TRUE (pattern() == generated);
}
