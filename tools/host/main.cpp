// zure_host: loads a VST3 bundle the way a DAW does and drives it from the command line.

#include "HostCommandLine.h"
#include "HostErrors.h"
#include "HostSession.h"
#include "PluginLoader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
int runHost (const HostCommandLine& commandLine)
{
    // VST3 requires the message thread for instantiation and state calls; this thread is it.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    PluginLoader loader;
    const auto description = loader.describeBundle (commandLine.bundle);
    HostSession session (loader, description, commandLine.sampleRate, commandLine.blockSize);
    bool allPassed = true;

    for (const auto& command : commandLine.commands)
        allPassed = session.run (command) && allPassed;

    if (const auto unrendered = session.unrenderedMidiEvents(); unrendered > 0)
        std::cerr << "warning: " << unrendered << " MIDI events were queued after the last --render and not sent\n";

    return allPassed ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::CharPointer_UTF8 (argv[i]));

    try
    {
        const auto commandLine = parseHostCommandLine (arguments);

        if (commandLine.helpRequested)
        {
            std::cout << hostUsage();
            return 0;
        }

        return runHost (commandLine);
    }
    catch (const UsageError& error)
    {
        std::cerr << "zure_host: " << error.what() << "\n\n" << hostUsage();
        return 2;
    }
    catch (const HostError& error)
    {
        std::cerr << "zure_host: " << error.what() << '\n';
        return 1;
    }
}
