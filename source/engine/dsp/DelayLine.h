#pragma once

#include "engine/dsp/DelaySteps.h"

#include <array>
#include <cstddef>

/** A circular line of float samples for the delay-based effects; whatever lies further back than
    the samples written since it was last emptied reads as silence (see DelaySteps). */
class DelayLine
{
public:
    /** Sizes the line to `length` zeroed samples and empties it; the only call that allocates. */
    void allocate (std::size_t length) { steps.allocate (length); }

    /** Forgets everything written so far, without allocating or zeroing. */
    void clear() noexcept { steps.clear(); }

    std::size_t size() const noexcept { return steps.size(); }
    std::size_t fill() const noexcept { return steps.fill(); }

    /** The sample written `distance` writes ago (1 = the latest), or silence when the line has not
        been filled that far. `distance` lies in 1..size(). */
    float back (std::size_t distance) const noexcept { return steps.back (distance); }

    /** Linear interpolation at a fractional delay in samples, read before the current sample is
        written; the delay is held to 1 .. longest, and longest must be at most size() - 1. */
    float tap (double delay, double longest) const noexcept
    {
        delay = delay < 1.0 ? 1.0 : (delay < longest ? delay : longest);
        const auto whole = static_cast<std::size_t> (delay);
        const auto fraction = static_cast<float> (delay - static_cast<double> (whole));

        if (steps.fill() <= whole)
        {
            const float a = back (whole);
            return a + fraction * (back (whole + 1) - a);
        }
        return steps.interpolated (positionBack (steps.position(), steps.size(), whole), fraction);
    }

    /** tap() at several delays at once, each result as tap() gives it; once the line is filled as
        far as the farthest read, no read needs the fill check. The delays must be finite, and
        longest and the length below 2^31. */
    template <std::size_t count>
    void taps (const std::array<double, count>& delays, std::array<float, count>& out, double longest) const noexcept
    {
        const DelaySplit<count> split (delays, longest);
        if (steps.reachesBeyondFill (split.farthest))
        {
            for (std::size_t i = 0; i < count; ++i)
                out[i] = tap (delays[i], longest);
            return;
        }

        int positions[count];
        split.positionsBack ((int) steps.position(), (int) steps.size(), positions);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = steps.interpolated ((std::size_t) positions[i], split.fractions[i]);
    }

#if ZURE_WIDE_VECTORS
    /** taps() of eight delays, read with 256-bit gathers: the same reads, for code built for AVX2. */
    [[gnu::target ("avx2")]] inline void eightTapsWide (const std::array<double, 8>& delays,
                                                                         std::array<float, 8>& out,
                                                                         double longest) const noexcept
    {
        const WideDelaySplit split (delays.data(), longest, (int) steps.position(), (int) steps.size());
        if (steps.reachesBeyondFill (split.farthest))
        {
            taps (delays, out, longest);
            return;
        }
        _mm256_storeu_ps (out.data(), split.interpolate (steps.data() + 1, steps.data(), split.positions));
    }
#endif

    void push (float sample) noexcept { steps.push (&sample); }

private:
    DelaySteps<1> steps;
};
