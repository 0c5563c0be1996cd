#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Kits written by older format versions: the parameter list only ever grew at its end, so a kit
    of version v knew every parameter below a first index that depends on v. */
namespace stateMigration
{
/** The version that kitTree writes. */
constexpr int currentFormatVersion = 12;

/** The kit's "formatVersion"; a missing or unreadable one counts as 0. */
int formatVersionOf (const juce::ValueTree& kit);

/** Index of the first parameter that a kit of this version did not know; -1 when it knew them all. */
int firstUnknownParameter (int formatVersion) noexcept;

/** Gives every parameter that the kit does not name a "PARAM" child: its default plain value when
    the kit's version did not know the parameter yet, its current value otherwise. (The framework
    would reset every parameter without a child to its default.) */
void completeParameterValues (juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters);

/** Gives every parameter that the kit does not name a "PARAM" child with its default plain value,
    whatever the kit's version: a kit from outside then sounds the same wherever it is loaded. */
void defaultMissingParameters (juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters);
} // namespace stateMigration
