#include "engine/voice/VoiceControlRamps.h"

#include <gtest/gtest.h>

#include <array>

// The controls are read from the last step while no ramp runs; what must hold is that every step
// gives exactly what stepping each ramp on its own gives, through retargets and jumps mid-ramp.

namespace
{
using Targets = std::array<double, numVoiceControls>;

Targets targetsFrom (double base)
{
    Targets t {};
    for (int k = 0; k < numVoiceControls; ++k)
        t[(size_t) k] = base + 0.37 * k;
    return t;
}

struct Reference
{
    LinearRamp<double> ramps[numVoiceControls];

    void reset (int steps, const Targets& t)
    {
        for (int k = 0; k < numVoiceControls; ++k)
        {
            ramps[k].reset (steps);
            ramps[k].setCurrentAndTargetValue (t[(size_t) k]);
        }
    }
};
} // namespace

TEST (VoiceControlRamps, everyStepEqualsSteppingEachRampAlone)
{
    constexpr int steps = 7;
    VoiceControlRamps controls;
    Reference reference;
    const auto start = targetsFrom (1.0);
    controls.reset (steps, start.data());
    reference.reset (steps, start);

    // A ramp, a second target before it lands, a jump of one control mid-ramp, then rest.
    for (int sample = 0; sample < 40; ++sample)
    {
        if (sample == 2 || sample == 5)
        {
            auto t = targetsFrom (sample == 2 ? 3.0 : -2.0);
            t[vcMute] = start[vcMute]; // one control stays put
            controls.setTargets (t.data());
            for (int k = 0; k < numVoiceControls; ++k)
                reference.ramps[k].setTargetValue (t[(size_t) k]);
        }
        if (sample == 8)
        {
            controls.jump (vcAmplitudeDecay, 0.5);
            reference.ramps[vcAmplitudeDecay].setCurrentAndTargetValue (0.5);
        }

        const double* values = controls.next();
        for (int k = 0; k < numVoiceControls; ++k)
            ASSERT_EQ (values[k], reference.ramps[k].getNextValue()) << "sample " << sample << ", control " << k;
    }
    EXPECT_FALSE (controls.isRamping());
}

TEST (VoiceControlRamps, rampsOnlyWhileATargetMoves)
{
    VoiceControlRamps controls;
    const auto t = targetsFrom (1.0);
    controls.reset (4, t.data());
    EXPECT_FALSE (controls.isRamping());

    controls.setTargets (t.data());
    EXPECT_FALSE (controls.isRamping()) << "an unchanged target starts no ramp";

    auto moved = t;
    moved[vcCutoff] += 100.0;
    controls.setTargets (moved.data());
    EXPECT_TRUE (controls.isRamping());

    controls.jump (vcCutoff, moved[vcCutoff]);
    EXPECT_FALSE (controls.isRamping()) << "a jump ends that control's ramp";
    EXPECT_EQ (controls.next()[vcCutoff], moved[vcCutoff]);
}
