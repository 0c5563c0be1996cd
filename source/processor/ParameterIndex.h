#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string_view>
#include <vector>

/** A processor's parameters by ID: an open-addressed hash table over the bytes of the
    parameters' own IDs. A lookup makes no string and compares one ID or two, where the
    framework's search by ID compares a dozen or more character by character; the processor
    caches some twenty thousand values by ID while it is constructed. The parameters must
    outlive the index. */
class ParameterIndex
{
public:
    explicit ParameterIndex (const std::vector<juce::RangedAudioParameter*>& parameters);

    /** The parameter with this ID, or null. */
    juce::RangedAudioParameter* find (std::string_view parameterID) const noexcept;

private:
    std::size_t firstSlot (std::string_view parameterID) const noexcept;

    std::vector<juce::RangedAudioParameter*> slots; // a power of two, at most half of them used
};
