#pragma once

#include "engine/samples/DrumSample.h"

/** The sample reader's kernel tables laid out for reading: for every cutoff and every step of
    the fractional position, the 32 tap values of one read side by side.

    A read at a fractional position between two steps blends two neighbouring rows, so its
    weights come from contiguous memory in a loop the compiler vectorises, instead of 32 scattered
    table lookups with a distance computed per tap. Built once per process from the kernel tables,
    read-only afterwards. */
class SincPhaseRows
{
public:
    static constexpr int taps = 2 * DrumSample::kernelHalfWidth;
    static constexpr int firstTap = 1 - DrumSample::kernelHalfWidth;

    /** Rows 0..kernelSteps of a table: row p holds the taps at the fractional position
        p / kernelSteps, tap q at the distance |q + firstTap - p / kernelSteps| frames. Row p + 1
        follows row p in memory. */
    const float* row (int table, int step) const noexcept { return values[table][step]; }

    /** The sum of a row's taps: the weight sum of a read is the same blend of row sums as its
        weights are of rows, so it needs no sum over the taps. */
    float rowSum (int table, int step) const noexcept { return sums[table][step]; }

    /** Builds the rows on first use (thread-safe); DrumSample::create asks for them, so they
        exist before a sample reaches the audio thread. */
    static const SincPhaseRows& get();

private:
    SincPhaseRows() = default;
    alignas (16) float values[DrumSample::kernelTables][DrumSample::kernelSteps + 1][taps];
    float sums[DrumSample::kernelTables][DrumSample::kernelSteps + 1];
};
