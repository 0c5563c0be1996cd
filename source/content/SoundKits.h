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
