/*
 * Keeps the two tables that tie MIDI indices and key codes to target numbers, and carries them to
 * and from the stored state. The entries and the pending learn target are atomics in which -1
 * means free. The state holds each target as text, not as its number, so saving goes through
 * targetID and loading goes back through targetIndex.
 */
#include "Plugin.h"

#include <cmath>

namespace
{
const juce::Identifier mappingType ("Mapping"), midiProperty ("midi"), keyProperty ("key"), targetProperty ("target");

/** A whole number from a stored property (a number, or text that is only digits, perhaps with a
    fraction of zeros as a writer of decimals leaves it) within low..high. */
bool wholeNumberIn (const juce::var& value, int low, int high, int& result)
{
    double number = 0.0;
    if (value.isInt() || value.isInt64() || value.isDouble())
    {
        number = (double) value;
    }
    else if (value.isString())
    {
        auto text = value.toString().trim();
        // "64.0" loses its fraction and becomes "64", while "64.5" keeps its point and fails the
        // digit test below.
        if (text.fromFirstOccurrenceOf (".", false, false).containsOnly ("0"))
            text = text.upToFirstOccurrenceOf (".", false, false);
        // Nine digits always fit an int. A sign is no digit, so the text "-1" is refused.
        if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
            return false;
        number = (double) text.getLargeIntValue();
    }
    else
    {
        return false;
    }

    if (! std::isfinite (number) || number != std::floor (number) || number < low || number > high)
        return false;
    result = (int) number;
    return true;
}
} // namespace

void Radir::unmapTarget (int target)
{
    for (auto& entry : midiMap)
    {
        // A failed exchange overwrites the expected value with what it found, so each entry needs
        // a fresh copy of the target.
        auto assigned = target;
        entry.compare_exchange_strong (assigned, -1);
    }
    for (auto& entry : keyMap)
    {
        auto assigned = target;
        entry.compare_exchange_strong (assigned, -1);
    }
    auto pending = target;
    learnTarget.compare_exchange_strong (pending, -1);
}

void Radir::clearMappings()
{
    for (auto& entry : midiMap)
        entry.exchange (-1);
    for (auto& entry : keyMap)
        entry.exchange (-1);
    learnTarget.exchange (-1);
}

void Radir::restoreDrumKeys()
{
    // Only the voices' default keys are overwritten; other key entries keep their targets.
    for (int v = 0; v < numVoices; ++v)
        keyMap[(size_t) defaultKeys[v]].exchange (hitTarget (v));
}

void Radir::addMappings (juce::ValueTree& state) const
{
    auto append = [&state] (const juce::Identifier& source, int index, const juce::String& target) {
        juce::ValueTree mapping (mappingType);
        mapping.setProperty (source, index, nullptr);
        mapping.setProperty (targetProperty, target, nullptr);
        state.appendChild (mapping, nullptr);
    };

    for (int index = 0; index < (int) midiMap.size(); ++index)
    {
        const auto target = targetID (midiMap[(size_t) index].load());
        if (target.isNotEmpty())
            append (midiProperty, index, target);
    }

    // readMappings accepts the same 33..126, so what is written here can be read back.
    for (int code = 33; code <= 126; ++code)
    {
        const auto target = targetID (keyMap[(size_t) code].load());
        if (target.isNotEmpty())
            append (keyProperty, code, target);
    }
}

void Radir::readMappings (const juce::ValueTree& state)
{
    // Entries that the state does not mention must end up free, not keep their earlier target.
    clearMappings();

    for (const auto& mapping : state)
    {
        if (! mapping.hasType (mappingType))
            continue;

        const int target = targetIndex (mapping.getProperty (targetProperty).toString());
        if (target < 0)
            continue;

        // One child may set both tables, and a later child with the same index replaces the
        // earlier one.
        int index = 0;
        if (mapping.hasProperty (midiProperty) && wholeNumberIn (mapping.getProperty (midiProperty), 0, (int) midiMap.size() - 1, index))
            midiMap[(size_t) index].store (target);
        if (mapping.hasProperty (keyProperty) && wholeNumberIn (mapping.getProperty (keyProperty), 33, 126, index))
            keyMap[(size_t) index].store (target);
    }
}
