/*
 * Builds a hash table of parameter pointers once and then answers lookups by ID from it. Insertion
 * and lookup both start at firstSlot and step forward with wrap-around, so a lookup retraces the
 * path the insertion took.
 */
#include "processor/ParameterIndex.h"

#include <cstring>
#include <functional>

namespace
{
std::string_view idOf (const juce::RangedAudioParameter& parameter) noexcept
{
    const char* bytes = parameter.paramID.toRawUTF8();
    return { bytes, std::strlen (bytes) };
}
} // namespace

ParameterIndex::ParameterIndex (const std::vector<juce::RangedAudioParameter*>& parameters)
{
    // A power of two lets a mask stand in for the modulo, and the spare half guarantees an empty
    // slot where an unsuccessful probe ends. 20 parameters need 40 slots, so 16 grows to 64.
    std::size_t size = 16;
    while (size < 2 * parameters.size())
        size *= 2;
    slots.assign (size, nullptr);

    // A second parameter of an ID stays unreachable, as the framework keeps only the first.
    for (auto* parameter : parameters)
        for (auto slot = firstSlot (idOf (*parameter));; slot = (slot + 1) & (size - 1))
        {
            if (slots[slot] == nullptr)
            {
                slots[slot] = parameter;
                break;
            }
            if (idOf (*slots[slot]) == idOf (*parameter))
                break;
        }
}

juce::RangedAudioParameter* ParameterIndex::find (std::string_view parameterID) const noexcept
{
    for (auto slot = firstSlot (parameterID);; slot = (slot + 1) & (slots.size() - 1))
        if (slots[slot] == nullptr || idOf (*slots[slot]) == parameterID)
            return slots[slot];
}

std::size_t ParameterIndex::firstSlot (std::string_view parameterID) const noexcept
{
    return std::hash<std::string_view>() (parameterID) & (slots.size() - 1);
}
