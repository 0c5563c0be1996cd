#pragma once

#include "engine/dsp/Crossfade.h"

/** The delay time of a delay line that moves to a new time by crossfading from the read point it
    leaves to the one it takes.

    Sweeping one read point across the line instead would play the stretch between the two points
    in the sweep's few milliseconds, many times too fast or too slow: a zip on every tempo change.
    A change that comes while a crossfade runs waits for it to end. A line that was emptied has
    nothing to fade from, so after forget() the next time is taken at once. */
class TapCrossfade
{
public:
    /** The crossfade length in samples (at least 1); the next time is taken at once. */
    void prepare (int lengthInSamples) noexcept
    {
        length = lengthInSamples > 1 ? lengthInSamples : 1;
        forget();
    }

    /** For a line that was emptied: takes the next time at once. */
    void forget() noexcept
    {
        known = false;
        remaining = 0;
    }

    /** Moves one sample on, towards `time`; once per sample, before the taps are read. */
    void follow (double time) noexcept
    {
        if (remaining > 0)
            --remaining;

        if (! known)
        {
            taken = time;
            known = true;
        }
        else if (remaining == 0 && time != taken)
        {
            left = taken;
            taken = time;
            remaining = length;
        }
    }

    /** The time to read at. */
    double time() const noexcept { return taken; }

    /** While a change crossfades: the time it leaves, which is read as well. */
    bool isFading() const noexcept { return remaining > 0; }
    double leftTime() const noexcept { return left; }

    /** The tap at the time taken, blended with the tap at the time left while the change runs. */
    float blend (float tapTaken, float tapLeft) const noexcept
    {
        return remaining > 0 ? crossfade (tapTaken, tapLeft, remaining, length) : tapTaken;
    }

    /** The line read through `tapAt` (a time in samples to a sample) at the time taken, blended
        with its read at the time left while a change runs: each delay's one way to read its tap. */
    template <typename TapAt>
    float read (TapAt&& tapAt) const noexcept
    {
        const float tapTaken = tapAt (taken);
        return remaining > 0 ? blend (tapTaken, tapAt (left)) : tapTaken;
    }

private:
    double taken = 0.0, left = 0.0;
    int length = 1, remaining = 0;
    bool known = false;
};
