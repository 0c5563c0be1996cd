#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "content/state/SafeStateXml.h"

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

/** The plain value that applying the kit gives each parameter, in the parameters' order: the
    finite number of its "PARAM" child (the last one, where a kit names it twice); its default when
    the kit's version did not know the parameter yet; NaN where the parameter keeps its current
    value. Children of other types, unknown IDs and values that are no finite number are passed
    over. */
std::vector<float> appliedValues (const juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters);

/** The same for a kit whose plain parameter children were read straight from a state's text: they
    come after the kit's own "PARAM" children, whatever order the two had in the text. */
std::vector<float> appliedValues (const juce::ValueTree& kit, const SafeStateXml::RootParameters& readFromText,
                                  const std::vector<juce::RangedAudioParameter*>& parameters);

/** Gives every parameter that the kit does not name a "PARAM" child with its default plain value,
    whatever the kit's version: a kit from outside then sounds the same wherever it is loaded. */
void defaultMissingParameters (juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters);
} // namespace stateMigration
