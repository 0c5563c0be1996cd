#pragma once

#include "engine/dsp/DelaySplit.h"

#include <array>
#include <cstddef>
#include <vector>

/** `lines` circular lines of equal length that are always written together, one sample each per
    step, as a reverb's tank is.

    Each line reads exactly as a DelayLine of the same length would: whatever lies further back
    than the samples written since the bank was last emptied reads as silence. Sharing one write
    position and one fill count lets a step write all lines at once and read every line's tap
    with one bounds check; the samples of one step lie side by side. */
template <std::size_t lines>
class DelayBank
{
public:
    /** Sizes every line to `length` zeroed samples and empties the bank; the only call that allocates. */
    void allocate (std::size_t newLength)
    {
        length = newLength;
        buffer.assign ((length + 1 + prefetchDistance) * lines, 0.0f);
        clear();
    }

    /** Forgets everything written so far, without allocating or zeroing. */
    void clear() noexcept
    {
        writePosition = 0;
        filled = 0;
    }

    std::size_t size() const noexcept { return length; }

    /** Line k read at delays[k] samples with linear interpolation, before the step is written.
        Each delay (finite) is held to 1 .. longest, which must lie below size() - 1; the length
        must lie below 2^31. */
    void taps (const std::array<double, lines>& delays, std::array<float, lines>& out, double longest) const noexcept
    {
        const DelaySplit<lines> split (delays, longest);
        if (reachesBeyondFill (split.farthest))
        {
            for (std::size_t k = 0; k < lines; ++k)
            {
                const auto whole = static_cast<std::size_t> (split.wholes[k]);
                const float a = back (whole, k);
                out[k] = a + split.fractions[k] * (back (whole + 1, k) - a);
            }
            return;
        }

        // Step p is kept at step p + 1 of the buffer and step 0 repeats the last step, so the step
        // before any read lies just below it, with no wrap to check.
        int positions[lines];
        split.positionsBack ((int) writePosition, (int) length, positions);
        const float* data = buffer.data();
        for (std::size_t k = 0; k < lines; ++k)
        {
            const float* at = data + (std::size_t) positions[k] * lines + k;

            // The read points advance one step per step through data written long ago, usually
            // out of cache by now; fetching a little ahead (into padding at the end) hides that latency.
            __builtin_prefetch (at + prefetchDistance * lines);
            const float a = at[lines];
            out[k] = a + split.fractions[k] * (at[0] - a);
        }
    }

#if ZURE_WIDE_VECTORS
    /** taps() of a bank of eight lines, read with 256-bit gathers: the same reads, for code built
        for AVX2. */
    [[gnu::target ("avx2")]] inline void tapsWide (const std::array<double, lines>& delays,
                                                                    std::array<float, lines>& out,
                                                                    double longest) const noexcept
    {
        static_assert (lines == 8, "one 256-bit vector holds a step of eight lines");
        const WideDelaySplit split (delays.data(), longest, (int) writePosition, (int) length);
        if (reachesBeyondFill (split.farthest))
        {
            taps (delays, out, longest);
            return;
        }
        const __m256i index = _mm256_add_epi32 (_mm256_slli_epi32 (split.positions, 3), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_storeu_ps (out.data(), split.interpolate (buffer.data() + lines, buffer.data(), index));
    }
#endif

    /** Writes one step: sample k to line k. */
    void push (const std::array<float, lines>& samples) noexcept
    {
        float* step = buffer.data() + (writePosition + 1) * lines;
        for (std::size_t k = 0; k < lines; ++k)
            step[k] = samples[k];
        if (++writePosition == length)
        {
            for (std::size_t k = 0; k < lines; ++k)
                buffer[k] = samples[k];
            writePosition = 0;
        }
        if (filled < length)
            ++filled;
    }

private:
    static constexpr std::size_t prefetchDistance = 32;

    /** As DelayLine's: a read this far back, or its neighbour, lies beyond what was written. */
    bool reachesBeyondFill (int whole) const noexcept { return (std::size_t) whole >= filled; }

    /** Line k's sample written `distance` steps ago (1 = the latest), or silence beyond the fill. */
    float back (std::size_t distance, std::size_t k) const noexcept
    {
        if (filled < distance)
            return 0.0f;
        return buffer[(positionBack (writePosition, length, distance) + 1) * lines + k];
    }

    std::vector<float> buffer; // the repeated last step, the steps, then prefetch padding
    std::size_t length = 0, writePosition = 0, filled = 0;
};
