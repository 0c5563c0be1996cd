#include "EffectValues.h"

#include "engine/effects/KitEffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

// The bus at rest over a span must be the bus a sample at a time, bit for bit: through single
// silent samples inside sound, the sleep that a long silence brings (at whatever sample of a
// span it falls), the wake in the middle of a span, and what a stage switched on afterwards
// starts from (the cuts' and followers' states, the tremolo's phase, the styled unit's last
// output), whatever the block sizes.

using namespace effectValues;

namespace
{
struct SpanCase
{
    const char* name;
    int block;
    std::function<void (KitEffects::Values&)> settings;
};

KitEffects::Values restingBus()
{
    KitEffects::Values values;
    values.chain = base();
    values.styles = extended();
    values.lowCutHz = 20.0f;
    values.highCutHz = 20000.0f;
    values.drive = 2.0f;
    values.width = 1.0f;
    values.tremoloHz = 4.0f;
    return values;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

/** Sound in bursts with lone silent samples in them, and silences long enough for the bus to
    sleep, some of them ended by a single sample. */
std::vector<float> burstsAndSilences (unsigned seed, int length)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> signal ((size_t) length, 0.0f);
    const int burst = (int) (0.2 * rate), silence = (int) (2.5 * rate), period = burst + silence;
    for (int i = 0; i < length; ++i)
    {
        const int at = i % period;
        if (at < burst && at % 97 != 13)
            signal[(size_t) i] = noise (rng);
        else if (at == burst + silence * 3 / 4 && (i / period) % 2 == 1)
            signal[(size_t) i] = 0.25f; // a lone click in the silence
    }
    return signal;
}
} // namespace

TEST (KitEffectsSpan, rendersAsPerSampleThroughSilencesSleepAndWake)
{
    const SpanCase cases[] = {
        { "cuts off", 512, [] (KitEffects::Values&) {} },
        { "cuts off, odd blocks", 37, [] (KitEffects::Values&) {} },
        { "cuts on", 200, [] (KitEffects::Values& v) { v.lowCutHz = 150.0f; v.highCutHz = 2000.0f; } },
        { "low cut, trim and bypass", 1, [] (KitEffects::Values& v) { v.lowCutHz = 80.0f; v.trimDb = -4.0f; v.bypass = true; } },
        { "high cut, trim", 333, [] (KitEffects::Values& v) { v.highCutHz = 5000.0f; v.trimDb = 5.0f; } },
    };

    const int length = (int) (11 * rate);
    const auto left = burstsAndSilences (3, length), right = burstsAndSilences (4, length);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = restingBus();
        c.settings (values);
        auto span = std::make_unique<KitEffects>(), perSample = std::make_unique<KitEffects>();
        for (auto* bus : { span.get(), perSample.get() })
        {
            bus->prepare (rate);
            bus->configure (values, 120.0, true);
        }

        int sleeps = 0, wakes = 0;
        bool wasAsleep = false;
        std::vector<float> l ((size_t) c.block), r ((size_t) c.block);
        auto play = [&] (int from, int to) {
            for (int done = from; done < to; done += c.block)
            {
                span->configure (values, 120.0, false);
                perSample->configure (values, 120.0, false);
                const int n = std::min (c.block, to - done);
                for (int i = 0; i < n; ++i)
                {
                    l[(size_t) i] = left[(size_t) (done + i) % left.size()];
                    r[(size_t) i] = right[(size_t) (done + i) % right.size()];
                }
                auto expectedLeft = l, expectedRight = r;

                span->processSpan (l.data(), r.data(), n);
                for (int i = 0; i < n; ++i)
                    perSample->process (expectedLeft[(size_t) i], expectedRight[(size_t) i]);

                for (int i = 0; i < n; ++i)
                {
                    ASSERT_TRUE (sameBits (l[(size_t) i], expectedLeft[(size_t) i])
                                 && sameBits (r[(size_t) i], expectedRight[(size_t) i]))
                        << "sample " << done + i;
                }
                ASSERT_EQ (span->isAsleep(), perSample->isAsleep()) << "sample " << done;
                sleeps += span->isAsleep() && ! wasAsleep ? 1 : 0;
                wakes += ! span->isAsleep() && wasAsleep ? 1 : 0;
                wasAsleep = span->isAsleep();
            }
        };

        play (0, length);
        EXPECT_GE (sleeps, 3) << "the bus never slept, so the sleep was not compared";
        EXPECT_GE (wakes, 3) << "the bus never woke, so the wake was not compared";

        // Stages switched on now start from what the rest left: the states, the tremolo's phase
        // and the styled unit's last output.
        values.tremoloDepth = 0.8f;
        values.chain[VoiceEffects::chorusMix] = 0.5f;
        values.styles[ExtendedDrumEffects::chorusStyle] = 1.0f;
        play (length / 2 + 123, length / 2 + 123 + (int) (0.3 * rate));
    }
}
