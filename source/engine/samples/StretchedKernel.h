#pragma once

#include "engine/samples/HighQualitySample.h"

/** The high-quality reader's weighted sum: the read kernel stretched by the speed left over at a
    level, laid over 2n neighbouring frames.

    The table holds each kernel point beside its slope to the next point, so a weight is one
    multiply-add on two values found by one index, and the points past the kernel's reach are
    zero, so a tap beyond it weighs nothing without a test of its own. Unstretched (a level read
    at a speed of 1 or below), the taps on either side of the position lie whole kernel periods
    apart, so their points are read from rows laid out by phase instead of one by one. The sums
    are made in the reader's own order, tap after tap in double precision, so every build and
    every shortcut gives the same bits; where the processor has the 256-bit vectors, four taps
    are weighed and summed at once.

    Built once per process from HighQualitySample::kernel(), read-only afterwards. */
class StretchedKernel
{
public:
    static constexpr int maxHalfWidth = 2 * HighQualitySample::kernelReach;

    /** Frames a sum reads for a half-width n: the 2n taps, rounded up to whole groups of four
        (the taps past the 2n lie beyond the kernel's reach and weigh nothing). */
    static constexpr int framesRead (int n) noexcept { return (2 * n + 3) & ~3; }
    static constexpr int maxFramesRead = 2 * maxHalfWidth; // a multiple of four already

    struct Sums
    {
        double weight = 0.0, left = 0.0, right = 0.0;
    };

    /** Taps i = 1 - n .. n at the distances |i - frac| / stretch frames from the read position,
        over the frames left[0 .. framesRead (n) - 1] and right[...], frame q under tap q + 1 - n.
        frac lies in 0..1, stretch in 1..2 and n is the ceiling of kernelReach · stretch. */
    Sums sum (double frac, double stretch, int n, const float* left, const float* right) const noexcept
    {
        return wide ? sumWide (frac, stretch, n, left, right) : sumNarrow (frac, stretch, n, left, right);
    }

    /** The two builds of sum, both always present so that they can be compared; sumWide only
        where wideVectorsAvailable(). */
    Sums sumNarrow (double frac, double stretch, int n, const float* left, const float* right) const noexcept;
    Sums sumWide (double frac, double stretch, int n, const float* left, const float* right) const noexcept;

    /** Builds the table on first use (thread-safe); the quality worker asks for it, so it exists
        before a cache reaches the audio thread. */
    static const StretchedKernel& get();

private:
    StretchedKernel();

    static constexpr int steps = HighQualitySample::kernelSteps;
    static constexpr int reach = HighQualitySample::kernelReach;
    static constexpr int lastPoint = HighQualitySample::kernelPoints - 1;

    /** Whether the unstretched taps' distances come out exact, so that the phase rows give the
        very weights of the tap-by-tap path. */
    static bool phasesExact (double frac, double stretch) noexcept;

    /** The weights of taps 1 - n .. n into weights[0 .. 2n - 1], zeros after them up to
        framesRead (n); the unstretched ones from the phase rows. */
    void weighNarrow (double frac, double stretch, int n, float* weights) const noexcept;
    void weighWide (double frac, double stretch, int n, float* weights) const noexcept;
    void weighUnstretched (double frac, float* weights) const noexcept;

    /** Point o and its slope to point o + 1, for o = 0 .. lastPoint; the last point, where the
        window has closed, and its slope are zero. */
    alignas (32) float points[lastPoint + 1];
    alignas (32) float slopes[lastPoint + 1];

    /** Row p (0..steps) holds points[p + steps · j] for j = 0 .. reach - 1, then the same of
        slopes: the taps that lie whole periods apart at the phase p. */
    alignas (32) float phaseRows[steps + 1][2][reach];

    bool wide = false;
};
