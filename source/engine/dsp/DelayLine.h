#pragma once

#include "engine/dsp/DelaySplit.h"

#include <array>
#include <cstddef>
#include <vector>

/** A circular line of float samples for the delay-based effects.

    The line counts how many samples were written since it was last emptied; whatever lies further
    back than that reads as silence. Emptying therefore only resets two counters: a line switched
    off and on again never replays what it held, and no samples need zeroing on the audio thread. */
class DelayLine
{
public:
    /** Sizes the line to `length` zeroed samples and empties it; the only call that allocates. */
    void allocate (std::size_t length);

    /** Forgets everything written so far, without allocating or zeroing. */
    void clear() noexcept
    {
        writePosition = 0;
        filled = 0;
    }

    std::size_t size() const noexcept { return length; }
    std::size_t fill() const noexcept { return filled; }

    /** The sample written `distance` writes ago (1 = the latest), or silence when the line has not
        been filled that far. `distance` lies in 1..size(). */
    float back (std::size_t distance) const noexcept
    {
        if (filled < distance)
            return 0.0f;
        return buffer[positionBack (writePosition, length, distance) + 1];
    }

    /** Linear interpolation at a fractional delay in samples, read before the current sample is
        written; the delay is held to 1 .. longest, and longest must be at most size() - 1. */
    float tap (double delay, double longest) const noexcept
    {
        delay = delay < 1.0 ? 1.0 : (delay < longest ? delay : longest);
        const auto whole = static_cast<std::size_t> (delay);
        const auto fraction = static_cast<float> (delay - static_cast<double> (whole));

        if (filled <= whole)
        {
            const float a = back (whole);
            return a + fraction * (back (whole + 1) - a);
        }
        return interpolated (positionBack (writePosition, length, whole), fraction);
    }

    /** tap() at several delays at once, each result as tap() gives it; once the line is filled as
        far as the farthest read, no read needs the fill check. The delays must be finite, and
        longest and the length below 2^31. */
    template <std::size_t count>
    void taps (const std::array<double, count>& delays, std::array<float, count>& out, double longest) const noexcept
    {
        const DelaySplit<count> split (delays, longest);
        if (reachesBeyondFill (split.farthest))
        {
            for (std::size_t i = 0; i < count; ++i)
                out[i] = tap (delays[i], longest);
            return;
        }

        int positions[count];
        split.positionsBack ((int) writePosition, (int) length, positions);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = interpolated ((std::size_t) positions[i], split.fractions[i]);
    }

#if ZURE_WIDE_VECTORS
    /** taps() of eight delays, read with 256-bit gathers: the same reads, for code built for AVX2. */
    [[gnu::target ("avx2")]] inline void eightTapsWide (const std::array<double, 8>& delays,
                                                                         std::array<float, 8>& out,
                                                                         double longest) const noexcept
    {
        const WideDelaySplit split (delays.data(), longest, (int) writePosition, (int) length);
        if (reachesBeyondFill (split.farthest))
        {
            taps (delays, out, longest);
            return;
        }
        _mm256_storeu_ps (out.data(), split.interpolate (buffer.data() + 1, buffer.data(), split.positions));
    }
#endif

    void push (float sample) noexcept
    {
        buffer[writePosition + 1] = sample;
        if (++writePosition == length)
        {
            buffer[0] = sample;
            writePosition = 0;
        }
        if (filled < length)
            ++filled;
    }

private:
    static constexpr std::size_t prefetchDistance = 32;

    /** A read `whole` samples back interpolates towards the one before it; both lie within what
        was written since the line was emptied unless this holds. Before the line wraps, the write
        position equals the fill, so a read within it needs no wrap either. */
    bool reachesBeyondFill (int whole) const noexcept { return (std::size_t) whole >= filled; }

    /** Between the sample at `position` and the one written just before it. Position p is kept
        at buffer[p + 1] and buffer[0] repeats the last position, so the earlier neighbour is
        always buffer[p], with no wrap to check. */
    float interpolated (std::size_t position, float fraction) const noexcept
    {
        const float* at = buffer.data() + position;

        // The read point advances one sample per sample through data written long ago, usually
        // out of cache by now; fetching a little ahead (into padding at the end) hides that latency.
        __builtin_prefetch (at + prefetchDistance);

        const float a = at[1];
        return a + fraction * (at[0] - a);
    }

    std::vector<float> buffer; // the repeated last position, the line, then prefetch padding
    std::size_t length = 0, writePosition = 0, filled = 0;
};
