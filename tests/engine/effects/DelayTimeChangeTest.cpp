#include "support/ClickMeasure.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>

// A delay whose time follows the tempo must not sweep its read point when the tempo changes while
// echoes ring: the stretch of line between the old and the new point would play in the sweep's few
// milliseconds, many times too fast, as a zip. The voice delays, their styled echo, the kit bus
// delay and the master delay each move to the new time by a short crossfade instead.

class DelayTimeChange : public EngineFixture
{
protected:
    static constexpr int voice = 1;

    /** A steady 200 Hz sine from voice 1: every delay time at 120 and at 40 BPM is a whole
        number of its periods, so echoes and the dry tone add up the same before and after. */
    void SetUp() override
    {
        EngineFixture::SetUp();
        for (int v = 0; v < numVoices; ++v)
            set (Radir::id (v, "level"), v == voice ? 0.5f : 0.0f);
        set (Radir::id (voice, "synth"), 1.0f);
        set (Radir::id (voice, "wave"), 1.0f); // sine
        set (Radir::id (voice, "tune"), (float) (12.0 * std::log2 (200.0 / 180.0)));
        set (Radir::id (voice, "pitchEnv"), 0.0f);
        set (Radir::id (voice, "decay"), 5.0f);
        set ("bpm", 120.0f);
    }
};

TEST_F (DelayTimeChange, aTempoChangeWhileEchoesRingCrossfadesInsteadOfZipping)
{
    struct Case
    {
        const char* name;
        std::function<void()> delayOn;
    };
    const Case cases[] = {
        { "voice delay", [this] { set (Radir::id (voice, "fxDelay"), 0.5f); } },
        { "styled voice echo", [this] {
              set (Radir::id (voice, "fxDelay"), 0.5f);
              set (Radir::id (voice, "fxDelayStyle"), 2.0f);
              set (Radir::id (voice, "fxDelayMotion"), 0.0f);
          } },
        { "kit bus delay", [this] { set ("kit_fxDelay", 0.5f); } },
        { "master delay", [this] { set ("delay", 0.5f); } },
    };

    const int window = (int) (0.05 * sampleRate);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        c.delayOn();
        prepare();

        // Well into the tone and its echoes, then to a third of the tempo.
        radir->auditionTriggers[voice] = 1;
        auto out = render (60000, 512);
        const size_t change = out.left.size();
        set ("bpm", 40.0f);
        out.append (render (window + 10, 512));

        for (const auto* channel : { &out.left, &out.right })
        {
            const auto steps = stepsAround (*channel, change, (size_t) window);
            EXPECT_GT (steps.before, 0.0f);
            EXPECT_LE (steps.after, 2.0f * steps.before) << "before " << steps.before << ", after " << steps.after;
        }
    }
}
