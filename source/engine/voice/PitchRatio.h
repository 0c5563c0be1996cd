#pragma once

#include <cmath>

/** A voice's frequency ratio 2^(semitones / 12), followed from sample to sample.

    A resting pitch costs nothing. A pitch that glides in small steps, as a decaying pitch envelope
    or a slow LFO moves it, is carried from the last ratio by the step's own factor, a short series,
    instead of an exponential per sample; it is computed exactly again every so often, so that
    rounding cannot gather. The carried ratio stays within some 1e-14 of the exact one, far below
    anything audible, but not in its last bits: where those bits matter (a crusher ahead rounds
    to its steps), ask for the exact ratio. */
struct PitchRatio
{
    double semitones = 0.0, ratio = 1.0;
    int carried = 0; // steps carried since the last exact ratio

    double follow (double newSemitones, bool exact) noexcept
    {
        if (newSemitones == semitones)
            return ratio;

        // The step as a power of e; below 2^-10 the series' first five terms reach double precision.
        const double x = (newSemitones - semitones) * (0.69314718055994530942 / 12.0);
        semitones = newSemitones;
        if (! exact && std::abs (x) < 0.0009765625 && ++carried < carriedAtMost)
        {
            ratio *= 1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0 + x * (1.0 / 24.0))));
        }
        else
        {
            ratio = std::exp2 (semitones / 12.0);
            carried = 0;
        }
        return ratio;
    }

private:
    static constexpr int carriedAtMost = 128;
};
