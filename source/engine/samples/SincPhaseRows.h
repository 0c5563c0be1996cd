#pragma once

#include "engine/samples/DrumSample.h"

/** The sample reader's kernel tables laid out for reading: for every cutoff and every step of
    the fractional position, the 32 tap values of one read side by side, followed by how far each
    moves to the next step.

    A read at a fractional position between two steps moves each weight that fraction of the way
    along its slope, so its weights come from contiguous memory in a loop the compiler vectorises,
    instead of 32 scattered table lookups with a distance computed per tap. Built once per process
    from the kernel tables, read-only afterwards. */
class SincPhaseRows
{
public:
    static constexpr int taps = 2 * DrumSample::kernelHalfWidth;
    static constexpr int firstTap = 1 - DrumSample::kernelHalfWidth;

    /** Floats from one row to the next. */
    static constexpr int rowStride = 2 * taps;

    /** Rows 0..kernelSteps - 1 of a table, row p at p x rowStride: its first `taps` values are
        the taps at the fractional position p / kernelSteps, tap q at the distance
        |q + firstTap - p / kernelSteps| frames; the next `taps` are each tap's value at step
        p + 1 minus its value here, in single precision. */
    const float* rows (int table) const noexcept { return values[table][0]; }

    /** The sums of a table's taps at steps 0..kernelSteps: the weight sum of a read is the same
        blend of these sums as its weights are of the taps, so it needs no sum over the taps. */
    const float* rowSums (int table) const noexcept { return sums[table]; }

    /** Builds the rows on first use (thread-safe); DrumSample::create asks for them, so they
        exist before a sample reaches the audio thread. */
    static const SincPhaseRows& get();

private:
    SincPhaseRows() = default;
    alignas (16) float values[DrumSample::kernelTables][DrumSample::kernelSteps][rowStride];
    float sums[DrumSample::kernelTables][DrumSample::kernelSteps + 1];
};
