#pragma once

#include "engine/wavetables/CustomTable.h"

/** The voices' synth oscillator and its built-in harmonic shape. Pure: callable from any thread,
    they allocate nothing. */
namespace voiceOscillators
{
/** One sample of the synth oscillator at the wrapped phase (cycles, in [0, 1)) for the given
    increment per sample. wave: 0 wavetable, 1 sine, 2 triangle, 3 saw, 4 pulse; any other value
    plays the wavetable. morph is the wavetable position; a null table plays the built-in harmonic
    shape. */
float oscillator (double phase, double increment, int wave, float morph, const zevividoz::CustomTable* table) noexcept;

/** The built-in harmonic shape: twelve harmonics falling as (0.87 morph)^(n-1) / n, each left out
    once it would reach 0.45 * bandScale of the sample rate. morph 0 is a pure sine. */
float harmonicWave (double phase, double increment, double bandScale, float morph) noexcept;
} // namespace voiceOscillators
