/*
 * Writes a line-based report about a loaded instance. The identity lines come from the scanned
 * description, while the rest is asked of the instance itself, so rate and block size mean
 * something only once it is prepared. Program names have a second source for plug-ins that report
 * none through the usual calls.
 */
#include "PluginSummary.h"

#include "Vst3UnitPrograms.h"

namespace
{
const char* yesNo (bool value) { return value ? "yes" : "no"; }

void printBuses (const juce::AudioPluginInstance& instance, bool isInput, std::ostream& out)
{
    const auto* direction = isInput ? "input" : "output";
    const auto count = instance.getBusCount (isInput);
    out << direction << " buses: " << count << '\n';

    for (int index = 0; index < count; ++index)
    {
        const auto* bus = instance.getBus (isInput, index);
        const auto channels = bus->getNumberOfChannels();
        out << direction << " bus " << index << ": " << bus->getName() << " (" << channels
            << (channels == 1 ? " channel" : " channels") << (bus->isEnabled() ? "" : ", disabled") << ")\n";
    }
}

juce::StringArray programNames (juce::AudioPluginInstance& instance)
{
    juce::StringArray names;

    for (int index = 0; index < instance.getNumPrograms(); ++index)
        names.add (instance.getProgramName (index));

    // The fallback depends on the number of programs, not on their names: one program with a blank
    // name still gives one entry and keeps the reported list.
    return names.isEmpty() ? readVst3UnitProgramNames (instance) : names;
}

juce::String formatTail (double seconds)
{
    return std::isinf (seconds) ? juce::String ("infinite") : formatNumber (seconds);
}
} // namespace

juce::String formatNumber (double value)
{
    // 48000.0 passes and prints as "48000". The upper bound keeps the cast within the range of
    // int64; infinity equals its own floor but fails the bound, and NaN fails the first test.
    if (value == std::floor (value) && std::abs (value) < 1.0e15)
        return juce::String ((juce::int64) value);

    // The point stops the zeros from being trimmed into the whole part: 0.250000 becomes 0.25, and
    // 0.0000001 is first rounded to 0.000000 and ends as 0.
    return juce::String (value, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

void printPluginSummary (juce::AudioPluginInstance& instance, const juce::PluginDescription& description,
                         std::ostream& out)
{
    out << "name: " << description.name << '\n'
        << "vendor: " << description.manufacturerName << '\n'
        << "version: " << description.version << '\n'
        << "format: " << description.pluginFormatName << '\n'
        << "category: " << description.category << '\n'
        << "instrument: " << yesNo (description.isInstrument) << '\n'
        << "sample rate: " << formatNumber (instance.getSampleRate()) << '\n'
        << "block size: " << instance.getBlockSize() << '\n';

    printBuses (instance, true, out);
    printBuses (instance, false, out);

    out << "midi input: " << yesNo (instance.acceptsMidi()) << '\n'
        << "midi output: " << yesNo (instance.producesMidi()) << '\n';

    const auto programs = programNames (instance);
    out << "programs: " << programs.size() << '\n';

    for (int index = 0; index < programs.size(); ++index)
        out << "program " << index << ": " << programs[index] << '\n';

    out << "latency samples: " << instance.getLatencySamples() << '\n'
        << "tail seconds: " << formatTail (instance.getTailLengthSeconds()) << '\n';

    const auto& parameters = instance.getParameters();
    // No bypass is filtered out here, so this count can be higher than the number of entries
    // automatableParameters returns.
    const auto automatable = std::count_if (parameters.begin(), parameters.end(),
                                            [] (const auto* parameter) { return parameter->isAutomatable(); });

    out << "parameters: " << parameters.size() << '\n'
        << "automatable parameters: " << automatable << '\n';
}
