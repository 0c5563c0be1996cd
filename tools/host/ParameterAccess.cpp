/*
 * Finds and lists a processor's parameters for the commands that set or print them. parameterIdOf
 * supplies the ID that both the lookup and the listing use, so an ID printed by listParameters can
 * be given back to findParameter. The pointers and references returned belong to the processor and
 * are valid while it lives.
 */
#include "ParameterAccess.h"

#include "HostErrors.h"

juce::String parameterIdOf (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();

    // A parameter without an ID of its own goes by its index as text.
    return juce::String (parameter.getParameterIndex());
}

std::vector<juce::AudioProcessorParameter*> automatableParameters (juce::AudioProcessor& processor)
{
    std::vector<juce::AudioProcessorParameter*> automatable;
    // Bypass is left out so that setting all parameters at once cannot switch the processing off.
    // A processor without one returns null, which excludes nothing.
    for (auto* parameter : processor.getParameters())
        if (parameter->isAutomatable() && parameter != processor.getBypassParameter())
            automatable.push_back (parameter);
    return automatable;
}

juce::AudioProcessorParameter& findParameter (juce::AudioProcessor& processor, const juce::String& idOrName)
{
    const auto& parameters = processor.getParameters();

    // IDs are searched in full before names, so if "3" is the ID of one parameter and the name of
    // another, the ID wins.
    for (auto* parameter : parameters)
        if (parameterIdOf (*parameter) == idOrName)
            return *parameter;

    juce::AudioProcessorParameter* match = nullptr;

    for (auto* parameter : parameters)
    {
        if (parameter->getName (1024) != idOrName)
            continue;

        // The search goes on after a first match to find duplicates, since picking one silently
        // could set the wrong parameter.
        if (match != nullptr)
            throw HostError ("parameter name \"" + idOrName.toStdString() + "\" is ambiguous (indices "
                             + std::to_string (match->getParameterIndex()) + " and "
                             + std::to_string (parameter->getParameterIndex()) + "); use the parameter ID");

        match = parameter;
    }

    if (match == nullptr)
        throw HostError ("no parameter with ID or name \"" + idOrName.toStdString() + "\"");

    return *match;
}

// Lists bypass and non-automatable parameters too, so it can show more than the set-all commands
// change.
void listParameters (const juce::AudioProcessor& processor, std::ostream& out)
{
    out << "index\tid\tname\tvalue\tautomatable\n";

    for (const auto* parameter : processor.getParameters())
        out << parameter->getParameterIndex() << '\t' << parameterIdOf (*parameter) << '\t'
            << parameter->getName (1024) << '\t' << parameter->getCurrentValueAsText() << '\t'
            << (parameter->isAutomatable() ? "yes" : "no") << '\n';
}
