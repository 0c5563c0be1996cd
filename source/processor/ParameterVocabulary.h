#pragma once

// The fixed names every subsystem uses to build parameter IDs and choice lists.
// They are built once and only read afterwards, from any thread.

#include "engine/MachineSize.h"
#include "engine/effects/EffectSpec.h"
#include "engine/voice/SoundFields.h"

#include <juce_core/juce_core.h>

/** Every parameter of the machine; the list only ever grows at its end. */
inline constexpr int numParameters = 19554;

/** The sound parameters' names, in the order of SoundField. */
inline constexpr const char* soundFieldNames[numSoundFields] = {
    "synth", "tune", "decay", "attack", "pitchEnv", "pitchDecay", "level", "pan", "cutoff", "drive",
    "scan", "sweep", "fold", "mute", "wave", "noiseMix", "filterMode", "resonance", "filterEnv",
    "filterDecay", "model", "character", "snap"
};

inline constexpr const char* stepFieldNames[numStepFields] = { "on", "vel", "pitch", "gate", "prob", "accent" };

/** The sound fields a sound-kit load puts back to their defaults; null-terminated. */
inline constexpr const char* soundKitFields[20] = {
    "tune", "decay", "attack", "pitchEnv", "pitchDecay", "level", "pan", "cutoff", "drive", "scan",
    "sweep", "fold", "noiseMix", "filterMode", "resonance", "filterEnv", "filterDecay", "character",
    "snap", nullptr
};

inline constexpr const char* waveNames[5] = { "Wavetable", "Sine", "Triangle", "Saw", "Pulse" };
inline constexpr const char* filterModeNames[4] = { "Soft low-pass", "Resonant low-pass", "High-pass", "Band-pass" };
inline constexpr const char* resolutionNames[3] = { "8", "16", "32" };
inline constexpr const char* countInNames[3] = { "Off", "1 bar", "2 bars" };

/** Chorus, delay and reverb styles, three each in that order. */
inline constexpr const char* styleNames[9] = {
    "Classic", "Dimension", "Super ensemble",
    "Classic", "Dual stereo", "Diffuse echo",
    "Classic room", "Concert hall", "Cloud"
};

/** The synced delay's divisions, by the value of "fxDivision" (the beats they stand for are the
    engine's VoiceEffects::delayBeats). */
inline constexpr const char* delayDivisionNames[6] = { "1/16", "1/8", "1/8 dotted", "1/4", "1/2", "1/8 triplet" };

/** Builds a StringArray from a plain list, for the choice parameters. */
juce::StringArray toStringArray (const char* const* items, int count);
