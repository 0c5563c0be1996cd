#pragma once

// The voice filter's four modes: 0 the soft one-pole low-pass, then the state-variable filter's
// resonant low-pass (1), high-pass (2) and band-pass (3).
namespace voiceFilter
{
/** The soft low-pass's cutoff stays below this fraction of the sample rate. */
inline constexpr double onePoleCeiling = 0.45;

/** The state-variable filter's cutoff stays below this fraction of the sample rate, and so does
    a cutoff that an LFO moves in either mode. */
inline constexpr double cutoffCeiling = 0.4;

/** The state-variable filter's damping for a resonance of 0..0.95: 2 (no peak) down to 0.1. */
inline double damping (double resonance) noexcept
{
    return 2.0 - 1.9 * resonance;
}

/** The steady-state gain of the voice filter at a frequency in Hz, for a fixed cutoff in Hz and
    resonance, with the cutoff held below its ceiling as the voice holds it. The state-variable
    modes read frequencies above their ceiling as at the ceiling. Pure, any thread. */
double magnitude (int mode, double frequency, double cutoff, double resonance, double sampleRate) noexcept;
} // namespace voiceFilter
