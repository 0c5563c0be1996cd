/*
 * Translates between target numbers and the IDs and names that stand for them. The numbers run
 * through the parameters first, then the voices' hits, then the actions, and targetID and
 * targetName test the ranges in that order. targetIndex reads back what targetID writes, giving -1
 * for an ID that fits nothing. toggleParameterTarget carries out the parameter case for handleKey.
 */
#include "Plugin.h"
#include "processor/ParameterWriter.h"

#include <limits>

namespace
{
const juce::String hitPrefix ("@hit:"), actionPrefix ("@action:");
const juce::StringArray actionNames { "Restart", "Previous step", "Next step", "Trigger step", "Stop" };

/** The number after the first ':', or -1 when it is negative or too large to name anything. */
int indexAfterColon (const juce::String& text)
{
    auto rest = text.fromFirstOccurrenceOf (":", false, false).trimStart();
    if (rest.startsWithChar ('-'))
        return -1;
    if (rest.startsWithChar ('+'))
        rest = rest.substring (1);

    juce::int64 value = 0;
    for (auto c : rest)
    {
        if (! juce::CharacterFunctions::isDigit (c))
            break;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps the 64-bit value from overflowing, since it never exceeds
        // ten times the int maximum plus nine.
        if (value > std::numeric_limits<int>::max())
            return -1;
    }
    return (int) value;
}
} // namespace

int Radir::parameterIndex (const juce::String& parameterID) const
{
    auto* parameter = parameters.getParameter (parameterID);
    if (parameter == nullptr)
        return -1;

    // learnParameters leaves out parameters that are not ranged, so the processor's index can
    // differ from the place in that list. The pointer comparison confirms the quick answer, and
    // the search below covers the rest.
    const auto index = parameter->getParameterIndex();
    if (juce::isPositiveAndBelow (index, numParameterTargets()) && learnParameters[(size_t) index] == parameter)
        return index;

    const auto found = std::find (learnParameters.begin(), learnParameters.end(), parameter);
    return found == learnParameters.end() ? -1 : (int) std::distance (learnParameters.begin(), found);
}

juce::String Radir::targetID (int target) const
{
    const int parameterCount = numParameterTargets();
    if (target < 0)
        return {};
    if (target < parameterCount)
        return learnParameters[(size_t) target]->getParameterID();
    // Hits and actions are written as offsets within their own range, so these IDs do not depend
    // on the number of parameters. With 100 parameters, target 103 becomes @hit:3.
    if (target < parameterCount + numVoices)
        return hitPrefix + juce::String (target - parameterCount);
    if (target < parameterCount + numVoices + numActions)
        return actionPrefix + juce::String (target - parameterCount - numVoices);
    return {};
}

int Radir::targetIndex (const juce::String& savedID) const
{
    const int parameterCount = numParameterTargets();
    if (savedID.startsWith (hitPrefix))
    {
        const int voice = indexAfterColon (savedID);
        return juce::isPositiveAndBelow (voice, numVoices) ? parameterCount + voice : -1;
    }
    if (savedID.startsWith (actionPrefix))
    {
        const int action = indexAfterColon (savedID);
        return juce::isPositiveAndBelow (action, numActions) ? parameterCount + numVoices + action : -1;
    }
    return parameterIndex (savedID);
}

juce::String Radir::targetName (int target) const
{
    const int parameterCount = numParameterTargets();
    if (target < 0)
        return "Unavailable";
    if (target < parameterCount)
        return learnParameters[(size_t) target]->getName (80);
    if (target < parameterCount + numVoices)
        return "Trigger " + names[target - parameterCount];
    if (target < parameterCount + numVoices + numActions)
        return actionNames[target - parameterCount - numVoices];
    return "Unavailable";
}

void Radir::toggleParameterTarget (int target)
{
    if (! juce::isPositiveAndBelow (target, numParameterTargets()))
        return;

    auto& parameter = *learnParameters[(size_t) target];
    // The comparison is on the normalised scale, whatever the parameter's range; exactly 0.5
    // counts as on and goes to 0.
    ParameterWriter::gesturedNormalised (parameter, parameter.getValue() >= 0.5f ? 0.0f : 1.0f);
}
