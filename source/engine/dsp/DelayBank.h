#pragma once

#include "engine/dsp/DelaySteps.h"

#include <array>
#include <cstddef>

/** `lines` circular lines of equal length that are always written together, one sample each per
    step, as a reverb's tank is.

    Each line reads exactly as a DelayLine of the same length would. Sharing one write position and
    one fill count lets a step write all lines at once and read every line's tap with one bounds
    check; the samples of one step lie side by side. */
template <std::size_t lines>
class DelayBank
{
public:
    /** Sizes every line to `length` zeroed samples and empties the bank; the only call that allocates. */
    void allocate (std::size_t length) { steps.allocate (length); }

    /** Forgets everything written so far, without allocating or zeroing. */
    void clear() noexcept { steps.clear(); }

    std::size_t size() const noexcept { return steps.size(); }

    /** Line k read at delays[k] samples with linear interpolation, before the step is written.
        Each delay (finite) is held to 1 .. longest, which must lie below size() - 1; the length
        must lie below 2^31. */
    void taps (const std::array<double, lines>& delays, std::array<float, lines>& out, double longest) const noexcept
    {
        tapsAt (steps.now(), delays, out, longest);
    }

    /** taps() as they will read once `ahead` more steps are written (ahead at most the length),
        for delays whose whole samples all exceed `ahead`: such reads reach back past those
        writes, which cannot change them, so a stretch's taps can be read before it is written. */
    void tapsAhead (std::size_t ahead, const std::array<double, lines>& delays, std::array<float, lines>& out,
                    double longest) const noexcept
    {
        tapsAt (steps.after (ahead), delays, out, longest);
    }

#if ZURE_WIDE_VECTORS
    /** taps() of a bank of eight lines, read with 256-bit gathers: the same reads, for code built
        for AVX2. */
    [[gnu::target ("avx2")]] inline void tapsWide (const std::array<double, lines>& delays,
                                                                    std::array<float, lines>& out,
                                                                    double longest) const noexcept
    {
        static_assert (lines == 8, "one 256-bit vector holds a step of eight lines");
        const WideDelaySplit split (delays.data(), longest, (int) steps.position(), (int) steps.size());
        if (steps.reachesBeyondFill (split.farthest))
        {
            taps (delays, out, longest);
            return;
        }
        const __m256i index = _mm256_add_epi32 (_mm256_slli_epi32 (split.positions, 3), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_storeu_ps (out.data(), split.interpolate (steps.data() + lines, steps.data(), index));
    }
#endif

    /** Writes one step: sample k to line k. */
    void push (const std::array<float, lines>& samples) noexcept { steps.push (samples.data()); }

private:
    void tapsAt (const typename DelaySteps<lines>::Cursor& at, const std::array<double, lines>& delays,
                 std::array<float, lines>& out, double longest) const noexcept
    {
        const DelaySplit<lines> split (delays, longest);
        if (at.reachesBeyondFill (split.farthest))
        {
            for (std::size_t k = 0; k < lines; ++k)
            {
                const auto whole = static_cast<std::size_t> (split.wholes[k]);
                const float a = steps.back (at, whole, k);
                out[k] = a + split.fractions[k] * (steps.back (at, whole + 1, k) - a);
            }
            return;
        }

        int positions[lines];
        split.positionsBack ((int) at.position, (int) steps.size(), positions);
        for (std::size_t k = 0; k < lines; ++k)
            out[k] = steps.interpolated ((std::size_t) positions[k], split.fractions[k], k);
    }

    DelaySteps<lines> steps;
};
