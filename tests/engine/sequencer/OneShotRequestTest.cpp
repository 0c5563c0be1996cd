/*
 * Exercises requests that are stored in atomics between blocks and consumed by the next rendered
 * block. A test typically reads a voice's hit counter, stores a request, renders, then checks that
 * the request is back at its idle value and how far the counter moved. Idle is -1 for the audition
 * and hear requests, 0 for commands and hit requests, and false for flags. The step command tests
 * also follow the transport position, which one command leaves behind as the starting point of the
 * next.
 */
#include "support/EngineFixture.h"

#include <functional>

using OneShotRequest = EngineFixture;

TEST_F (OneShotRequest, eachRequestActsOnceAndIsClearedAlsoInAnEmptyBlock)
{
    struct Case
    {
        const char* name;
        std::function<void()> request;
        std::function<bool()> pending;
        std::function<int()> effect;
    };

    // The voice is captured by value and the counter read afresh on each call, so the same closure
    // gives the reading before and after the request.
    auto hits = [this] (int voice) { return [this, voice] { return radir->hitCounters[(size_t) voice].load(); }; };

    // Each of these steps has its own voice, so the counter that moves tells which step was
    // played: voice 1 for step 3, voice 3 for step 5, voice 7 for step 15, the last of the
    // pattern.
    setStep (1, 3, 1.0f);
    setStep (3, 5, 1.0f);
    setStep (7, 15, 1.0f);
    set ("record", 1.0f);

    // An edit audition packs voice * 256 + step. Step command 1 advances from transportStep, so 4
    // leads to step 5 and voice 3, while a step of 40 ends at step 15 and voice 7.
    const Case cases[] = {
        { "hit request", [this] { radir->auditionTriggers[2] = 1; },
          [this] { return radir->auditionTriggers[2].load() != 0; }, hits (2) },
        { "edit audition", [this] { radir->editAudition = 1 * 256 + 3; },
          [this] { return radir->editAudition.load() != -1; }, hits (1) },
        { "hear step", [this] { radir->hearStep = 5; },
          [this] { return radir->hearStep.load() != -1; }, hits (3) },
        { "hear a step beyond the pattern: its last step", [this] { radir->hearStep = 40; },
          [this] { return radir->hearStep.load() != -1; }, hits (7) },
        { "trigger step beyond the pattern: its last step", [this] { radir->transportStep = 40; radir->triggerStepRequest = true; },
          [this] { return radir->triggerStepRequest.load(); }, hits (7) },
        { "step command", [this] { radir->transportStep = 4; radir->stepCommand = 1; },
          [this] { return radir->stepCommand.load() != 0; }, hits (3) },
        { "step entry changed: a new take", [this] { radir->liveRecording().placeInChord (0, 16, 77); radir->stepEntryChanged = true; },
          [this] { return radir->stepEntryChanged.load() || radir->liveRecording().chordSample() != -1; },
          [this] { return radir->liveRecording().take(); } },
    };

    for (bool empty : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (empty ? " (empty block)" : ""));
            render (64, 64);
            const int before = c.effect();
            c.request();
            empty ? renderEmptyBlock() : (void) render (64, 64);
            EXPECT_FALSE (c.pending());
            EXPECT_EQ (c.effect() - before, 1);
            // A further block without a new request must leave the count alone; this catches a
            // request that reads as cleared but still acts twice.
            empty ? renderEmptyBlock() : (void) render (64, 64);
            EXPECT_EQ (c.effect() - before, 1);
        }
    }
}

TEST_F (OneShotRequest, resetsAreTakenOnce)
{
    // A reset while running starts the pattern again at step 0.
    setStep (6, 0, 1.0f);
    set ("run", 1.0f);
    render (1000, 500);
    ASSERT_EQ (radir->hitCounters[6].load(), 1);

    // Each pass renders 1000 samples, well inside the 6000 of step 0, so the pattern cannot come
    // round to step 0 by itself and the single hit must come from the reset.
    for (auto* request : { &radir->transportReset, &radir->kitReset })
    {
        const int before = radir->hitCounters[6].load();
        *request = true;
        render (500, 500);
        EXPECT_FALSE (request->load());
        render (500, 500);
        EXPECT_EQ (radir->hitCounters[6].load() - before, 1);
    }
}

TEST_F (OneShotRequest, editAuditionPlaysOneStepWithoutRollOrHumanize)
{
    set ("humanize", 1.0f);
    setStep (4, 9, 1.0f, 0.5f);
    setStepField (4, 9, "accent", 1.0f);
    setStepField (4, 9, "prob", 0.0f);
    // Step 20 is on but outside the 16-step pattern, so its silence below comes from the range and
    // not from a step that is off.
    setStep (4, 20, 1.0f);
    setStep (4, 10, 0.0f);

    struct Case
    {
        const char* name;
        int request;
        int hits;
    };
    const Case cases[] = {
        { "a step that is on, even with probability 0", 4 * 256 + 9, 1 },
        { "a step that is off", 4 * 256 + 10, 0 },
        { "a step beyond the pattern", 4 * 256 + 20, 0 },
        { "beyond the last voice", 12 * 256 + 9, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int before = radir->hitCounters[4].load();
        radir->editAudition = c.request;
        render (2, 2);
        EXPECT_EQ (radir->hitCounters[4].load() - before, c.hits);
        if (c.hits > 0)
        {
            // 0.5 * 1.3 for the accent gives 0.65; full humanize would move the velocity off this
            // value if it were applied.
            EXPECT_NEAR (radir->kitVoices().voice (4).velocity, 0.65f, 1e-6f) << "accented, played at once";
        }
        EXPECT_EQ (radir->editAudition.load(), -1);
        render (2000, 500);
    }
    EXPECT_EQ (radir->currentStep.load(), -1) << "an audition moves no playhead";
}

TEST_F (OneShotRequest, stepCommandsMoveTheStoppedTransportAndPlayTheStep)
{
    set ("swing", 0.3f);
    soloShortVoice (0);
    setShortHits (0, { 3, 4, 15 });
    prepare();

    struct Case
    {
        int command, step, hits;
    };
    // The rows form one walk, each starting where the row before ended, so their order matters. 1
    // goes forward, -1 back and 2 to step 0, wrapping at both ends: back from 0 gives 15, forward
    // from 15 gives 0. A hit is expected where the walk lands on 3 or 15.
    const Case cases[] = {
        { 1, 1, 0 }, { 1, 2, 0 }, { -1, 1, 0 }, { -1, 0, 0 }, { -1, 15, 1 }, { 1, 0, 0 },
        { 1, 1, 0 }, { 2, 0, 0 }, { -1, 15, 1 }, { -1, 14, 0 }, { 2, 0, 0 }, { 1, 1, 0 }, { 1, 2, 0 }, { 1, 3, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("command " + std::to_string (c.command) + " to step " + std::to_string (c.step));
        const int before = radir->hitCounters[0].load();
        radir->stepCommand = c.command;
        render (1000, 1000);
        EXPECT_EQ (radir->stepCommand.load(), 0);
        EXPECT_EQ (radir->transportStep.load(), c.step);
        EXPECT_EQ (radir->currentStep.load(), c.step);
        EXPECT_EQ (radir->hitCounters[0].load() - before, c.hits);
    }

    // Started from there, the transport plays the swung step 3 at once and step 4 on the grid.
    set ("run", 1.0f);
    const double stepLength = 6000.0;
    // Swing 0.3 delays the odd step 3 by 0.3 of a step, which leaves 0.7 * 6000 = 4200 samples
    // until step 4. Subtracting 1e-6 keeps a rounding error just above a whole sample from adding
    // one. A hit at sample 0 is reported as onset 1, hence 4201.
    const int nextStep = (int) std::ceil ((1.0 - get ("swing")) * stepLength - 1e-6);
    EXPECT_EQ (render (nextStep + 100, 512).onsets(), (std::vector<int> { 1, nextStep + 1 }));
}

TEST_F (OneShotRequest, stepCommandWhileRunningMovesTheClockToThatStep)
{
    soloShortVoice (0);
    setShortHits (0, { 5, 6 });
    prepare();
    set ("run", 1.0f);
    render (6000 * 4 + 2500, 500); // inside step 4

    radir->stepCommand = 1;
    // Step 5 plays at once and step 6 a full step later. On the old clock, step 5 would have been
    // due only after 30000 - 26500 = 3500 samples.
    EXPECT_EQ (render (6000 + 100, 500).onsets(), (std::vector<int> { 1, 6001 }));
    EXPECT_EQ (radir->currentStep.load(), 6);
}

TEST_F (OneShotRequest, stepCommandsAreTakenButIgnoredWithTheHostClock)
{
    soloShortVoice (0);
    // Step 4, where the host will stand, is off, while the steps that the three commands would
    // lead to are on: 5 forward, 3 back and 0 for the return. An obeyed command would therefore be
    // heard.
    setShortHits (0, { 0, 1, 2, 3, 5 });
    set ("sync", 1.0f);
    prepare();

    // Stopped host at beat 1.1: the position display shows step 4, and a command changes nothing.
    radir->setPlayHead (&playHead);
    playHead.ppq = 1.1;
    playHead.bpm = 120.0;
    playHead.isPlaying = false;
    render (64, 64);
    ASSERT_EQ (radir->transportStep.load(), 4);

    for (int command : { 1, -1, 2 })
    {
        SCOPED_TRACE (command);
        radir->stepCommand = command;
        const auto out = render (1000, 500);
        EXPECT_EQ (radir->stepCommand.load(), 0);
        EXPECT_EQ (radir->transportStep.load(), 4);
        EXPECT_EQ (radir->currentStep.load(), -1);
        EXPECT_EQ (out.peak(), 0.0f);
    }

    // Playing host: the command neither plays nor moves a step.
    renderWithHost (1000, 500, 1.1, 120.0);
    radir->stepCommand = 1;
    // The position continues 1000 samples after beat 1.1. Beat 1.25 lies 0.15 * 24000 = 3600
    // samples after 1.1, so 2600 into this render.
    const auto out = renderWithHost (4000, 500, 1.1 + 1000 * 120.0 / (sampleRate * 60.0), 120.0);
    EXPECT_EQ (radir->stepCommand.load(), 0);
    EXPECT_EQ (out.onsets(), (std::vector<int> { 2601 })) << "only step 5, at beat 1.25";
}
