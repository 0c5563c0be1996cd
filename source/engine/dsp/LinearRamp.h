#pragma once

#include <cmath>
#include <limits>

/** The engine's one smoother: a linear ramp of fixed length towards the latest target.

    A new target that is approximately equal to the current one changes nothing, so values that
    jitter in their last bits never restart a ramp. The last step lands exactly on the target. */
template <typename T>
class LinearRamp
{
public:
    /** Sets the ramp length in steps (0 or less jumps at once) and snaps to the target. */
    void reset (int numSteps) noexcept
    {
        stepsToTarget = numSteps > 0 ? numSteps : 0;
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (T value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    void setTargetValue (T value) noexcept
    {
        if (approximatelyEqual (value, target))
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }

        target = value;
        countdown = stepsToTarget;
        step = (target - current) / static_cast<T> (countdown);
    }

    /** Jumps to the value when snapping (a configure right after a prepare), else ramps to it. */
    void snapOrRamp (T value, bool snap) noexcept
    {
        if (snap)
            setCurrentAndTargetValue (value);
        else
            setTargetValue (value);
    }

    T getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        if (--countdown == 0)
            current = target;
        else
            current += step;

        return current;
    }

    /** Advances by several steps at once. */
    T skip (int numSamples) noexcept
    {
        if (numSamples >= countdown)
        {
            setCurrentAndTargetValue (target);
            return target;
        }

        current += step * static_cast<T> (numSamples);
        countdown -= numSamples;
        return current;
    }

    bool isSmoothing() const noexcept { return countdown > 0; }
    int remainingSteps() const noexcept { return countdown > 0 ? countdown : 0; }
    T getCurrentValue() const noexcept { return current; }
    T getTargetValue() const noexcept { return target; }

    static bool approximatelyEqual (T a, T b) noexcept
    {
        const T difference = std::abs (a - b);
        if (difference <= std::numeric_limits<T>::min())
            return true;
        return difference <= std::numeric_limits<T>::epsilon() * std::fmax (std::abs (a), std::abs (b));
    }

private:
    T current {}, target {}, step {};
    int countdown = 0;
    int stepsToTarget = 0;
};
