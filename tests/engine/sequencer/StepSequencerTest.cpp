/*
 * Checks which voices a step triggers and at what velocity. For probability, a reference generator
 * is drawn in step with the engine's own, and the hits it predicts are compared with the change in
 * the hit counters over each block. This works only while both sides have made the same number of
 * draws, so an expectation must be computed once per rolled step, in playing order. The velocity
 * tests read the voices directly and show that triggering does not depend on being audible.
 */
#include "support/EngineFixture.h"
#include "support/TransportReference.h"

#include <array>
#include <cmath>

namespace
{
// The reference has to start from the same state as the engine's generator, or the predictions
// differ from the first draw on.
constexpr uint32_t chanceStart = 0x5A756E74;

using Counts = std::array<int, numVoices>;

// Copies the atomic counters into plain values, so that two moments can be subtracted and compared
// as whole arrays.
Counts countsOf (const Radir& radir)
{
    Counts counts {};
    for (int v = 0; v < numVoices; ++v)
        counts[(size_t) v] = radir.hitCounters[(size_t) v].load();
    return counts;
}

Counts difference (const Counts& after, const Counts& before)
{
    Counts result {};
    for (size_t v = 0; v < result.size(); ++v)
        result[v] = after[v] - before[v];
    return result;
}
} // namespace

/** A 32-step bar at 240 BPM: one step is 1500 samples, so blocks of 1500 each hold one step start. */
class StepProbability : public EngineFixture
{
protected:
    static constexpr int stepLength = 1500;
    static constexpr int length = 32;

    struct StepSetting
    {
        int voice, step;
        float prob, velocity;
    };

    void SetUp() override
    {
        EngineFixture::SetUp();
        set ("bpm", 240.0f);
        set ("resolution", 2.0f);

        // The mix puts different numbers of voices on each step, so the number of draws varies
        // from step to step and a draw too many or too few shifts the results that follow.
        std::vector<StepSetting> settings;
        for (int s = 0; s < length; ++s)
        {
            settings.push_back ({ 0, s, 0.5f, 0.8f });
            if (s % 2 == 0)
                settings.push_back ({ 1, s, 0.3f, 0.8f });
            if (s % 3 == 0)
                settings.push_back ({ 2, s, 1.0f, 0.8f });
            settings.push_back ({ 5, s, 0.7f, 0.0f }); // rolls, but a silent hit is not counted
            if (s % 4 == 0)
                settings.push_back ({ 11, s, 0.75f, 0.8f });
        }
        // Probability 0 never sounds, yet the step is on and so still uses up a draw.
        settings.push_back ({ 4, 1, 0.0f, 0.8f });
        settings.push_back ({ 4, 5, 0.0f, 0.8f });
        settings.push_back ({ 7, 3, 0.9f, 0.8f });

        for (const auto& setting : settings)
        {
            setStep (setting.voice, setting.step, 1.0f, setting.velocity);
            setStepField (setting.voice, setting.step, "prob", setting.prob);
        }
        prepare();
    }

    /** The voices a step sounds, by the chance generator's draws in voice order over the voices
        whose step is on. */
    Counts expectedHits (int step)
    {
        Counts hits {};
        for (int v = 0; v < numVoices; ++v)
        {
            // A voice whose step is off must be skipped before the draw, since it takes no number
            // from the sequence.
            if (get (Radir::id (v, "s" + juce::String (step) + "on")) <= 0.5f)
                continue;
            const float r = chance.draw();
            const bool sounds = get (Radir::id (v, "s" + juce::String (step) + "prob")) >= r;
            // Velocity is looked at only after the draw: voice 5 at velocity 0 advances the
            // generator but counts no hit.
            hits[(size_t) v] = sounds && get (Radir::id (v, "s" + juce::String (step) + "vel")) > 0.0f ? 1 : 0;
        }
        return hits;
    }

    // Plays the 32 steps one block at a time. Each call to expectedHits advances the reference, so
    // it is made exactly once per step. The stop and the extra block at the end let the next pass
    // begin at step 0 again.
    void playOnePassAndCompare()
    {
        set ("run", 1.0f);
        for (int s = 0; s < length; ++s)
        {
            const auto before = countsOf (*radir);
            render (stepLength, stepLength);
            EXPECT_EQ (difference (countsOf (*radir), before), expectedHits (s)) << "step " << s;
        }
        set ("run", 0.0f);
        render (stepLength, stepLength);
    }

    // Lives as long as the fixture and is never restarted within a test, so it carries on across
    // passes just as the engine's generator must.
    ReferenceXorshift chance { chanceStart };
};

TEST_F (StepProbability, rollsFollowTheChanceGeneratorAcrossStartsResetsAndStepPlays)
{
    playOnePassAndCompare();

    // Nothing restarts the chance generator.
    radir->kitReset = true;
    radir->transportReset = true;
    render (stepLength, stepLength);
    prepare();

    // An edit audition plays without a roll; hearing a step rolls like the sequencer.
    radir->editAudition = 0 * 256 + 0;
    auto before = countsOf (*radir);
    render (64, 64);
    // Only voice 0 is expected, in spite of its probability of 0.5, and the reference is not
    // drawn.
    EXPECT_EQ (difference (countsOf (*radir), before), (Counts { 1 }));

    radir->hearStep = 7;
    before = countsOf (*radir);
    render (64, 64);
    // Step 7 has voices 0 and 5 on, so this takes two draws.
    EXPECT_EQ (difference (countsOf (*radir), before), expectedHits (7));

    // The second pass matches only if the resets, the prepare and the audition above used no draws
    // and the heard step used exactly its own.
    playOnePassAndCompare();
}

TEST_F (StepProbability, probabilityOneAlwaysAndZeroNeverPlays)
{
    set ("run", 1.0f);
    render (4 * length * stepLength, 4096);
    // Steps 0, 3, up to 30 make 11 per pass.
    EXPECT_EQ (radir->hitCounters[2].load(), 4 * 11) << "every third step, four passes";
    EXPECT_EQ (radir->hitCounters[4].load(), 0);
}

//==============================================================================
using StepVelocity = EngineFixture;

TEST_F (StepVelocity, accentRaisesTheVelocityByAThirdUpToFull)
{
    struct Case
    {
        float velocity, accent, expected;
    };
    const Case cases[] = {
        { 0.8f, 1.0f, 1.0f },   // 1.04 clamped
        { 0.5f, 1.0f, 0.65f },
        { 0.5f, 0.0f, 0.5f },
        { 0.5f, 0.6f, 0.65f },  // a switch: above one half is on
        { 0.5f, 0.5f, 0.5f },
        { 0.7f, 1.0f, 0.91f },
        { 1.0f, 1.0f, 1.0f },
        { 0.05f, 1.0f, 0.065f },
    };

    // Each case on its own voice at step 3, heard in one go.
    for (size_t v = 0; v < std::size (cases); ++v)
    {
        setStep ((int) v, 3, 1.0f, cases[v].velocity);
        setStepField ((int) v, 3, "accent", cases[v].accent);
    }
    radir->hearStep = 3;
    render (16, 16);

    for (size_t v = 0; v < std::size (cases); ++v)
    {
        SCOPED_TRACE ("voice " + std::to_string (v));
        const float velocity = get (Radir::id ((int) v, "s3vel"));
        const float accent = get (Radir::id ((int) v, "s3accent")) > 0.5f ? 1.3f : 1.0f;
        // Exact equality holds because the same float operations are repeated on the stored
        // parameter values; the decimal literals in the table need the tolerance below.
        EXPECT_EQ (radir->kitVoices().voice (v).velocity, std::min (velocity * accent, 1.0f));
        EXPECT_NEAR (radir->kitVoices().voice (v).velocity, cases[v].expected, 1e-6f);
    }
}

TEST_F (StepVelocity, mutedAndUnsoloedVoicesAreStillTriggered)
{
    set (Radir::id (0, "mute"), 1.0f);
    set (Radir::id (1, "solo"), 1.0f);
    for (int v : { 0, 1, 2 })
        setStep (v, 0, 1.0f);
    // The soloed voice would otherwise be heard, and the peak could not be zero.
    set (Radir::id (1, "level"), 0.0f);
    prepare();

    set ("run", 1.0f);
    const auto out = render (4000, 512);
    for (int v : { 0, 1, 2 })
        EXPECT_EQ (radir->hitCounters[(size_t) v].load(), 1) << v;
    EXPECT_EQ (out.peak(), 0.0f) << "silenced by the mute, the solo and the level";
}
