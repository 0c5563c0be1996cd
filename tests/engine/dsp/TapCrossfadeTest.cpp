#include "engine/dsp/TapCrossfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** What the blend gives over a run of samples when the tap at every time reads as that time. */
std::vector<float> blended (TapCrossfade& fade, const std::vector<double>& times)
{
    std::vector<float> out;
    for (double time : times)
    {
        fade.follow (time);
        out.push_back (fade.blend ((float) fade.time(), (float) fade.leftTime()));
    }
    return out;
}
} // namespace

TEST (TapCrossfade, aNewTimeFadesInOverTheLengthAndAChangeMeanwhileWaitsItsTurn)
{
    TapCrossfade fade;
    fade.prepare (4);

    // The first time is taken at once; 10 -> 20 fades in four steps; 30 arrives meanwhile and
    // starts when that fade is over.
    const auto out = blended (fade, { 10, 10, 20, 20, 30, 30, 30, 30, 30, 30, 30, 30 });
    const std::vector<float> expected { 10, 10, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25, 27.5f, 30, 30 };
    EXPECT_EQ (out, expected);
}

TEST (TapCrossfade, anEmptiedLineTakesTheNextTimeAtOnce)
{
    TapCrossfade fade;
    fade.prepare (4);
    blended (fade, { 10, 10, 20 });
    ASSERT_TRUE (fade.isFading());

    fade.forget();
    EXPECT_EQ (blended (fade, { 40, 40 }), (std::vector<float> { 40, 40 }));
    EXPECT_FALSE (fade.isFading());
}
