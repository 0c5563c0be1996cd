#pragma once

#include "engine/dsp/FastSine.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

/** The sines of phases that move together: phase i = rates[i] · φ + offsets[i] cycles, for a
    shared phase φ. While φ keeps stepping by the same increment, each sine and cosine pair is
    rotated forward by its own fixed angle, which costs a few multiplications instead of a sine;
    whenever the increment changes, and every so often to stop rounding from drifting, the pairs
    are computed afresh. */
template <std::size_t size>
class SineBank
{
public:
    /** Sets the phases' layout and forgets the current state. */
    void setLayout (const std::array<double, size>& newRates, const std::array<double, size>& newOffsets) noexcept
    {
        rates = newRates;
        offsets = newOffsets;
        restart();
    }

    /** The next call computes every sine afresh. */
    void restart() noexcept
    {
        valid = false;
        rotationIncrement = -1.0;
        lastIncrement = -1.0;
    }

    /** The sines at shared phase φ, which moved by `increment` since the previous call. */
    const std::array<double, size>& at (double phase, double increment) noexcept
    {
        if (valid && increment == rotationIncrement && --untilResync > 0)
            return rotated();

        for (std::size_t i = 0; i < size; ++i)
            sines[i] = cosines[i] = rates[i] * phase + offsets[i];
        sinesOf (sines, 0.0);
        sinesOf (cosines, 0.25);

        // A step that repeats is worth rotating by; one that keeps changing (a rate on its way
        // to a new value) is not.
        if (increment == lastIncrement && increment != rotationIncrement)
        {
            // Errors of the step angle add up over the steps, so these take the library's
            // exact sine and cosine; they are needed only when the step changes.
            for (std::size_t i = 0; i < size; ++i)
            {
                const double angle = 6.283185307179586 * rates[i] * increment;
                stepSines[i] = std::sin (angle);
                stepCosines[i] = std::cos (angle);
            }
            rotationIncrement = increment;
        }
        lastIncrement = increment;
        valid = true;
        untilResync = resyncInterval;
        return sines;
    }

    /** How many of the next calls of `at` with this increment only rotate the pairs, if nothing
        else calls in between: a loop that steps by it may call rotate for them, without the checks. */
    int rotationsAhead (double increment) const noexcept
    {
        return valid && increment == rotationIncrement ? untilResync - 1 : 0;
    }

    /** One of the calls of `at` that rotationsAhead counted. */
    const std::array<double, size>& rotate() noexcept
    {
        --untilResync;
        return rotated();
    }

    /** Holds the very same state as the other bank, bit for bit: the same calls then give the
        same sines. */
    bool sameState (const SineBank& other) const noexcept
    {
        const auto same = [] (const std::array<double, size>& a, const std::array<double, size>& b) {
            return std::memcmp (a.data(), b.data(), sizeof (a)) == 0;
        };
        const auto sameValue = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; };
        return valid == other.valid && untilResync == other.untilResync
            && sameValue (rotationIncrement, other.rotationIncrement) && sameValue (lastIncrement, other.lastIncrement)
            && same (rates, other.rates) && same (offsets, other.offsets) && same (sines, other.sines)
            && same (cosines, other.cosines) && same (stepSines, other.stepSines) && same (stepCosines, other.stepCosines);
    }

private:
    static constexpr int resyncInterval = 4096;

    const std::array<double, size>& rotated() noexcept
    {
        for (std::size_t i = 0; i < size; ++i)
        {
            const double s = sines[i], c = cosines[i], stepS = stepSines[i], stepC = stepCosines[i];
            sines[i] = s * stepC + c * stepS;
            cosines[i] = c * stepC - s * stepS;
        }
        return sines;
    }

    static void sinesOf (std::array<double, size>& values, double shift) noexcept
    {
        for (auto& value : values)
            value = sineOfCycles (value + shift);
    }

    std::array<double, size> rates {}, offsets {};
    std::array<double, size> sines {}, cosines {}, stepSines {}, stepCosines {};
    double rotationIncrement = -1.0, lastIncrement = -1.0;
    int untilResync = 0;
    bool valid = false;
};
