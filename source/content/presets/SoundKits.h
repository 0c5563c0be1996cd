#pragma once

// The fields that the starting-sound loaders put back to their defaults before they set their own
// values; what is not listed keeps the user's setting (soundKitFields is in the parameter vocabulary).

inline constexpr const char* subPresetFields[20] = {
    "synth", "model", "tune", "decay", "attack", "pitchEnv", "pitchDecay", "cutoff", "drive", "scan",
    "sweep", "fold", "wave", "noiseMix", "filterMode", "resonance", "filterEnv", "filterDecay",
    "character", "snap"
};

inline constexpr const char* kickPresetFields[14] = {
    "tune", "decay", "attack", "pitchEnv", "pitchDecay", "cutoff", "drive", "noiseMix", "filterMode",
    "resonance", "filterEnv", "filterDecay", "character", "snap"
};

/** The last drum-model family; higher kit numbers play as this one. */
inline constexpr int lastSoundKit = 4;

/** The synthesis values of the sub-kick sounds, in the order of Radir::subPresets. */
struct SubPresetSound
{
    float decay, pitchEnv, drive, character, snap;
};

inline constexpr SubPresetSound subPresetSounds[4] = {
    { 1.2f, 12.0f, 1.0f, 0.12f, 0.08f },
    { 0.32f, 24.0f, 1.2f, 0.3f, 0.3f },
    { 3.0f, 5.0f, 1.0f, 0.05f, 0.08f },
    { 1.5f, 9.0f, 3.2f, 0.7f, 0.08f },
};
