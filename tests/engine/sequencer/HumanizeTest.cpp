/*
 * Checks the random delay and velocity of humanised hits by running reference copies of the
 * engine's two generators beside it. expectedHits() walks the steps and voices in the sequencer's
 * order and makes the same draws, so one draw too many or too few shifts every later expectation.
 * renderAndCheckVelocities() then renders up to each predicted hit to compare velocities, and the
 * onsets confirm the timing. The last two tests catch a hit between the start of its step and its
 * delayed sample, and check what becomes of it when something changes in that gap.
 */
#include "support/EngineFixture.h"
#include "support/TransportReference.h"

#include <cmath>
#include <functional>

using namespace transportReference;

namespace
{
// Both must equal the engine's own start values, since each expected roll, delay and velocity
// follows from them.
constexpr uint32_t chanceStart = 0x5A756E74;
constexpr uint32_t humanizeStart = 0x68756d61;
} // namespace

class Humanize : public EngineFixture
{
protected:
    struct Hit
    {
        int due;
        float velocity;
    };

    void SetUp() override
    {
        EngineFixture::SetUp();
        soloShortVoice (0);
        set ("humanize", 1.0f);
    }

    /** The largest delay: 45 % of the unswung part of a step, at most "humanizeTime". */
    double maxDelay (double bpm, int stepsPerBar)
    {
        // At 120 BPM, 48 kHz and 16 steps per bar this is 6000 samples. With a swing of 0.2 the
        // step allows 0.8 × 6000 × 0.45 = 2160, so a humanizeTime of 0.02 s, 960 samples, is the
        // tighter bound.
        const double samplesPerStep = sampleRate * 60.0 / bpm * 4.0 / stepsPerBar;
        return std::fmin ((1.0 - get ("swing")) * samplesPerStep * 0.45, (double) get ("humanizeTime") * sampleRate);
    }

    float stepValue (int voice, int step, const char* field)
    {
        return get (Radir::id (voice, "s" + juce::String (step) + field));
    }

    /** Plays the steps that start in a stretch of samples as the sequencer would, drawing from the two
        generators; returns voice 0's hits. */
    std::vector<Hit> expectedHits (const std::vector<StepStart>& starts, int length, double largestDelay)
    {
        std::vector<Hit> hits;
        for (const auto& start : starts)
        {
            const int step = wrap (start.step, length);
            for (int v = 0; v < numVoices; ++v)
            {
                // The order of the two conditions matters: a step that is off draws nothing, while
                // one that is on uses up a chance draw even if it then fails its roll.
                if (stepValue (v, step, "on") <= 0.5f || stepValue (v, step, "prob") < chance.draw())
                    continue;

                const float accent = stepValue (v, step, "accent") > 0.5f ? 1.3f : 1.0f;
                // An accent can't push the velocity past full: 0.6 becomes 0.78, but 0.8 would
                // become 1.04 and is held at 1.
                const float velocity = std::min (stepValue (v, step, "vel") * accent, 1.0f);
                // The delay takes the first draw and the velocity the second; swapping them would
                // give other values for both.
                const double r1 = humanizer.draw();
                const auto delay = std::llround (r1 * largestDelay);
                const float r2 = humanizer.draw();
                // The draw is spread over -1 to 1, so with humanizeVelocity at 0.3 a draw of 0
                // scales the velocity by 0.7 and a draw of 0.5 leaves it as it is.
                const float varied = std::clamp (velocity * ((2.0f * r2 - 1.0f) * get ("humanizeVelocity") + 1.0f), 0.0f, 1.0f);
                // The other voices' hits aren't returned, but their draws above have to be made to
                // keep the generators in step.
                if (v == 0)
                    hits.push_back ({ start.sample + (int) delay, varied });
            }
        }
        return hits;
    }

    /** Renders a stretch, stopping right after each of voice 0's expected hits to check its velocity. */
    Render renderAndCheckVelocities (int numSamples, const std::vector<Hit>& hits)
    {
        Render out;
        for (const auto& hit : hits)
        {
            // Hits must be in order of time, each later than the one before, or the number of
            // samples to render would be zero or negative.
            out.append (render (hit.due + 2 - (int) out.left.size(), 256));
            EXPECT_FLOAT_EQ (radir->kitVoices().voice (0).velocity, hit.velocity) << "hit due at " << hit.due;
        }
        out.append (render (numSamples - (int) out.left.size(), 256));
        return out;
    }

    static std::vector<int> onsetsOf (const std::vector<Hit>& hits)
    {
        std::vector<int> result;
        for (const auto& hit : hits)
            result.push_back (hit.due + 1);
        return result;
    }

    // These keep their state between calls of expectedHits(), as the engine's do between renders,
    // so a test has to account for each draw the engine makes.
    ReferenceXorshift chance { chanceStart };
    ReferenceXorshift humanizer { humanizeStart };
};

TEST_F (Humanize, delaysAndVelocitiesFollowTheGeneratorsAndRepeatFromEachStart)
{
    set ("swing", 0.2f);
    set ("humanizeTime", 0.02f);
    set ("humanizeVelocity", 0.3f);

    // Voice 0 is heard; voices 2 and 3 are silent but draw in between, some of them failing their roll.
    setShortHits (0, { 0, 3, 5, 9, 12 });
    for (int step : { 0, 5, 6, 9 })
        setStep (3, step, 1.0f, 0.6f);
    setStepField (3, 6, "prob", 0.5f);
    setStepField (3, 9, "accent", 1.0f);
    for (int step : { 3, 8 })
    {
        setStep (2, step, 1.0f);
        setStepField (2, step, "prob", 0.4f);
    }
    prepare();

    const double largestDelay = maxDelay (120.0, 16);
    ASSERT_DOUBLE_EQ (largestDelay, 0.02f * sampleRate) << "the timing bound, below 0.8 × 6000 × 0.45";

    const int bar = 96000;
    const auto starts = stepStarts (0.0, 120.0 / (sampleRate * 60.0), 16, get ("swing"), bar);

    set ("run", 1.0f);
    const auto firstHits = expectedHits (starts, 16, largestDelay);
    EXPECT_EQ (renderAndCheckVelocities (bar, firstHits).onsets(), onsetsOf (firstHits));

    // While stopped, hearing a step rolls its chances but plays at once, unvaried.
    set ("run", 0.0f);
    render (1000, 512);
    radir->hearStep = 5;
    // Two samples are enough to start the voice and read its velocity, which has to be the step's
    // own value.
    auto heard = render (2, 2);
    EXPECT_EQ (radir->kitVoices().voice (0).velocity, get (Radir::id (0, "s5vel")));
    heard.append (render (1000, 512));
    EXPECT_EQ (heard.onsets(), (std::vector<int> { 1 }));
    // Voices 0 and 3 are on at step 5, so the reference makes two chance draws to catch up; the
    // humanizer makes none.
    for (int v = 0; v < numVoices; ++v)
        if (stepValue (v, 5, "on") > 0.5f)
            chance.draw();

    // A new start repeats the humanised timing, while the chance generator goes on.
    humanizer = ReferenceXorshift { humanizeStart };
    set ("run", 1.0f);
    const auto secondHits = expectedHits (starts, 16, largestDelay);
    EXPECT_EQ (renderAndCheckVelocities (bar, secondHits).onsets(), onsetsOf (secondHits));
}

TEST_F (Humanize, theLargestDelayIsBoundByTheStepAndTheTimingSetting)
{
    struct Case
    {
        float swing, time, bpm;
        int resolution, stepsPerBar;
        double expectedLargest;
    };
    const Case cases[] = {
        { 0.2f, 0.02f, 120.0f, 1, 16, 960.0 },  // min (0.8 × 6000 × 0.45, 960)
        { 0.6f, 0.02f, 240.0f, 2, 32, 270.0 },  // min (0.4 × 1500 × 0.45, 960)
        { 0.0f, 0.0f, 120.0f, 1, 16, 0.0 },     // no delay: the hit still waits for the pending pass
    };

    setShortHits (0, { 0 });
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("swing " + std::to_string (c.swing) + ", time " + std::to_string (c.time));
        set ("swing", c.swing);
        set ("humanizeTime", c.time);
        set ("bpm", c.bpm);
        set ("resolution", (float) c.resolution);
        set ("run", 0.0f);
        prepare();
        // Compares the helper with figures worked out by hand, since the delay expected below
        // rests on it.
        EXPECT_NEAR (maxDelay (c.bpm, c.stepsPerBar), c.expectedLargest, 0.01);

        // A new generator for each case, because each start of the transport repeats the humanised
        // sequence from its beginning.
        ReferenceXorshift generator { humanizeStart };
        const auto delay = std::llround ((double) generator.draw() * maxDelay (c.bpm, c.stepsPerBar));
        set ("run", 1.0f);
        EXPECT_EQ (render (1200, 128).onsets(), (std::vector<int> { (int) delay + 1 }));
    }
}

TEST_F (Humanize, aWaitingHitIsDroppedOrSilencedWhenThingsChangeBeforeItsTime)
{
    struct Case
    {
        const char* name;
        // Runs between the two renders. It changes a parameter or flag directly, or returns MIDI
        // for the first sample of the second render.
        std::function<std::vector<std::pair<int, juce::MidiMessage>>()> change;
        int hitsExpected;
    };
    using Midi = std::vector<std::pair<int, juce::MidiMessage>>;
    const Case cases[] = {
        { "nothing changes", [] { return Midi {}; }, 1 },
        { "the step is switched off", [this] { setStep (0, 2, 0.0f); return Midi {}; }, 0 },
        { "humanize is switched off", [this] { set ("humanize", 0.0f); return Midi {}; }, 0 },
        { "all notes off", [] { return Midi { { 0, juce::MidiMessage::allNotesOff (1) } }; }, 0 },
        { "all sound off", [] { return Midi { { 0, juce::MidiMessage::allSoundOff (1) } }; }, 0 },
        { "the transport stops", [this] { set ("run", 0.0f); return Midi {}; }, 0 },
        { "a transport reset", [this] { radir->transportReset = true; return Midi {}; }, 0 },
        { "a kit reset", [this] { radir->kitReset = true; return Midi {}; }, 0 },
        { "a step command", [this] { radir->stepCommand = 1; return Midi {}; }, 0 },
        { "the resolution changes", [this] { set ("resolution", 2.0f); return Midi {}; }, 0 },
        // The new clock replays the step it is in, with a new humanised hit in place of the waiting one.
        { "the clock source changes", [this] { set ("sync", 1.0f); return Midi {}; }, 1 },
        { "the pattern is replaced", [this] { ++radir->patternGeneration; return Midi {}; }, 0 },
    };

    set ("humanizeTime", 0.02f);
    const int stepStart = 12000; // step 2 at 120 BPM
    ReferenceXorshift generator { humanizeStart };
    const int due = stepStart + (int) std::llround ((double) generator.draw() * 960.0);
    // The hit must still be waiting when the change is made, one sample after the step starts;
    // with too small a delay it would have played already.
    ASSERT_GT (due, stepStart + 100);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Undoes what earlier cases changed; setShortHits() below likewise turns step 2 back on
        // after the case that cleared it.
        set ("humanize", 1.0f);
        set ("resolution", 1.0f);
        set ("sync", 0.0f);
        set ("run", 0.0f);
        setShortHits (0, { 2 });
        prepare();
        set ("run", 1.0f);

        // One sample past the start of step 2, so that its hit has been drawn and is waiting, but
        // hasn't sounded.
        render (stepStart + 1, 1000);
        const int hitsBefore = radir->hitCounters[0].load();
        const auto midi = c.change();
        render (due + 1 - (stepStart + 1), 64, midi); // up to and including the due sample
        EXPECT_EQ (radir->hitCounters[0].load() - hitsBefore, c.hitsExpected);
    }
}

TEST_F (Humanize, aHostJumpDropsTheWaitingHit)
{
    set ("sync", 1.0f);
    set ("humanizeTime", 0.02f);
    setShortHits (0, { 2 });
    prepare();

    const double beatsPerSample = 120.0 / (sampleRate * 60.0);
    const int stepStart = 12000; // step 2 at 120 BPM
    ReferenceXorshift generator { humanizeStart };
    const int due = stepStart + (int) std::llround ((double) generator.draw() * 960.0);

    // The run without a jump shows that the hit does come when nothing disturbs it, so its absence
    // in the other can be put down to the jump.
    for (bool jump : { false, true })
    {
        SCOPED_TRACE (jump ? "the host jumps" : "the host plays on");
        prepare();
        renderWithHost (stepStart + 1, 1000, 0.0, 120.0);
        const int hitsBefore = radir->hitCounters[0].load();

        // A jump a sixteenth on, into step 3, where voice 0 has no hit.
        const double next = (stepStart + 1) * beatsPerSample + (jump ? 0.25 : 0.0);
        // Counted from sample 12001, this many samples end with the due one, so a hit still
        // waiting would play in the last of them.
        renderWithHost (due - stepStart, 64, next, 120.0);
        EXPECT_EQ (radir->hitCounters[0].load() - hitsBefore, jump ? 0 : 1);
    }
}
