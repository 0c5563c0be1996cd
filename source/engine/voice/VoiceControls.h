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

/** A voice's pan gains with its mute applied: how much of each output sample reaches the mix. */
struct VoiceMixGains
{
    double left = 0.0, right = 0.0;

    static VoiceMixGains of (const double* controls) noexcept
    {
        const double audible = 1.0 - controls[vcMute];
        return { controls[vcLeftGain] * audible, controls[vcRightGain] * audible };
    }

    void add (float l, float r, float& mixLeft, float& mixRight) const noexcept
    {
        mixLeft += (float) (left * l);
        mixRight += (float) (right * r);
    }
};

/** Adds one output sample of a voice to the mix through its pan gains, unless it is muted. */
inline void mixVoiceOutput (const double* controls, float left, float right, float& mixLeft, float& mixRight) noexcept
{
    VoiceMixGains::of (controls).add (left, right, mixLeft, mixRight);
}
