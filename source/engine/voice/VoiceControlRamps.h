#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/voice/VoiceControls.h"

#include <algorithm>
#include <iterator>

/** The smoothed controls of one voice, indexed by VoiceControl. Each sample reads the values of
    the last step; only while a ramp runs are the ramps stepped, so a voice whose controls rest
    pays nothing per sample for them. Audio thread only. */
class VoiceControlRamps
{
public:
    /** Sets the ramp length in steps and jumps every control to its target. */
    void reset (int numSteps, const double* targets) noexcept
    {
        for (int k = 0; k < numVoiceControls; ++k)
        {
            ramps[k].reset (numSteps);
            jump (k, targets[k]);
        }
        stepsLeft = 0;
    }

    /** Ramps every control towards its target from the next step on. */
    void setTargets (const double* targets) noexcept
    {
        for (int k = 0; k < numVoiceControls; ++k)
        {
            ramps[k].setTargetValue (targets[k]);
            stepsLeft = std::max (stepsLeft, ramps[k].remainingSteps());
        }
    }

    /** Jumps one control to a value at once. */
    void jump (int control, double value) noexcept
    {
        ramps[control].setCurrentAndTargetValue (value);
        values[control] = value;
    }

    /** Whether any control is still on its way to its target. */
    bool isRamping() const noexcept
    {
        return std::any_of (std::begin (ramps), std::end (ramps), [] (const auto& r) { return r.isSmoothing(); });
    }

    /** No ramp is left to step: next() gives the same controls until one is retargeted or jumps. */
    bool rests() const noexcept { return stepsLeft == 0; }

    /** Advances one step and returns the controls. */
    const double* next() noexcept
    {
        // stepsLeft bounds every ramp's countdown; a ramp that has landed keeps giving its target.
        if (stepsLeft > 0)
        {
            --stepsLeft;
            for (int k = 0; k < numVoiceControls; ++k)
                values[k] = ramps[k].getNextValue();
        }
        return values;
    }

private:
    LinearRamp<double> ramps[numVoiceControls] {};
    double values[numVoiceControls] {};
    int stepsLeft = 0;
};
