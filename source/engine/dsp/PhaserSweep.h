#pragma once

#include <vector>

/** The all-pass coefficient of the phaser across its sweep, tabulated for one sample rate.

    The cutoff is 700 Hz · 2^(2.5 · position), held below 0.4 · fs, for a sweep position of -1..1;
    the coefficient is (1 - tan(π · cutoff / fs)) / (1 + tan(π · cutoff / fs)). Reading the table
    replaces a power of two, a tangent and a division per sample and channel; its steps are fine
    enough that linear interpolation stays within 1e-6 of the exact coefficient (within 5e-4 at
    rates so low that the sweep reaches the ceiling). */
class PhaserSweep
{
public:
    /** Builds the table for the rate; the only call that allocates. */
    void prepare (double sampleRate);

    /** The coefficient at a sweep position in -1..1. */
    float coefficientAt (double position) const noexcept
    {
        const double index = (position + 1.0) * halfSteps;
        const auto whole = static_cast<int> (index);
        const auto fraction = static_cast<float> (index - whole);
        const float a = table[static_cast<std::size_t> (whole)];
        return a + fraction * (table[static_cast<std::size_t> (whole) + 1] - a);
    }

    /** The exact coefficient, as the table holds it at its steps. */
    static double exactCoefficient (double position, double sampleRate) noexcept;

private:
    static constexpr int halfSteps = 1024;
    std::vector<float> table;
};
