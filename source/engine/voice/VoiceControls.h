#pragma once

/** The smoothed controls of a voice: derived once per block from its sound parameters, ramped
    over 5 ms and advanced one step per sample. The synthesised render, sample playback and the
    LFOs read them by these positions. */
enum VoiceControl
{
    vcTune,                // semitones
    vcAttack,              // seconds
    vcPitchEnvelopeDepth,  // semitones
    vcLevel,
    vcLeftGain,            // the constant-power pan's gains
    vcRightGain,
    vcLowpassCoefficient,  // of the soft low-pass at the cutoff
    vcDrive,
    vcScan,
    vcSweep,
    vcFold,
    vcMute,                // 1 when muted, or silenced by another voice's solo
    vcAmplitudeDecay,      // per-sample decay factors
    vcPitchDecay,
    vcSweepDecay,
    vcNoiseMix,
    vcResonance,
    vcCutoff,              // Hz
    vcFilterEnvelopeDepth,
    vcFilterDecay,
    vcCharacter,
    vcSnap
};

inline constexpr int numVoiceControls = 22;

/** Adds one output sample of a voice to the mix through its pan gains, unless it is muted. */
inline void mixVoiceOutput (const double* controls, float left, float right, float& mixLeft, float& mixRight) noexcept
{
    const double audible = 1.0 - controls[vcMute];
    mixLeft += (float) (controls[vcLeftGain] * audible * left);
    mixRight += (float) (controls[vcRightGain] * audible * right);
}
