/*
 * Checks which levels an output fade gives after start and cancel, and which events keep the
 * master stage from being silent.
 */
#include "engine/master/MasterStage.h"
#include "engine/master/OutputFade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** The left channel of silence passed through the fade, sample by sample. */
std::vector<float> fadeOfSilence (OutputFade& fade, int numSamples)
{
    std::vector<float> out;
    for (int i = 0; i < numSamples; ++i)
    {
        float left = 0.0f, right = 0.0f;
        fade.apply (left, right);
        out.push_back (left);
    }
    return out;
}
} // namespace

TEST (OutputFade, fadesFromTheLastOutputOverItsLengthOnlyWhenStarted)
{
    struct Case
    {
        const char* what;
        bool start, cancel;
        std::vector<float> expected;
    };
    // With a length of 4 the last output is weighted 4/4, 3/4, 2/4, 1/4 and then 0, so the first
    // sample after start still has full level. Quarters are exact in a float, which allows
    // comparing with ==.
    const Case cases[] = {
        { "no fade asked for", false, false, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "a reset fades from the last output", true, false, { 1.0f, 0.75f, 0.5f, 0.25f, 0.0f } },
        { "all sound off drops the fade", true, true, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        OutputFade fade;
        fade.prepare (4);
        float left = 1.0f, right = 1.0f;
        // Gives the fade a last output of 1 to start from; start has to come after it.
        fade.apply (left, right);
        if (c.start)
            fade.start();
        if (c.cancel)
            fade.cancel();

        EXPECT_EQ (fadeOfSilence (fade, 5), c.expected) << c.what;
        EXPECT_TRUE (fade.isSilent()) << c.what;
    }
}

TEST (MasterStageUnit, isSilentOnlyWithoutAClickAFadeOrARamp)
{
    MasterStage stage;
    // Each source of sound is raised and ended in turn, so a later check cannot fail because of an
    // earlier one.
    stage.prepare (48000.0, 96, 1.0f, 0.0f, 0.0f, 120.0);
    EXPECT_TRUE (stage.isSilent()) << "prepared";
    EXPECT_TRUE (stage.delayIsAsleep());

    stage.startClick (0);
    EXPECT_FALSE (stage.isSilent()) << "a ringing click";
    stage.stopClick();
    EXPECT_TRUE (stage.isSilent()) << "a stopped click";

    stage.reset();
    EXPECT_FALSE (stage.isSilent()) << "an output fade asked for";
    stage.cancelOutputFade();
    EXPECT_TRUE (stage.isSilent());

    // Only the first value differs from those given to prepare, 0.5 against 1, so nothing but its
    // ramp can end the silence.
    stage.setTargets (0.5f, 0.0f, 0.0f, 120.0);
    EXPECT_FALSE (stage.isSilent()) << "a gain ramp";
}
