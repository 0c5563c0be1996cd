#pragma once

// The sound parameters of one voice by position: the parameters' vocabulary names them in this
// order, and the engine reads a voice's row of them in this order.

inline constexpr int numSoundFields = 23;

/** Positions in a voice's row of sound parameters. */
enum SoundField
{
    sfSynth, sfTune, sfDecay, sfAttack, sfPitchEnv, sfPitchDecay, sfLevel, sfPan, sfCutoff, sfDrive,
    sfScan, sfSweep, sfFold, sfMute, sfWave, sfNoiseMix, sfFilterMode, sfResonance, sfFilterEnv,
    sfFilterDecay, sfModel, sfCharacter, sfSnap
};
