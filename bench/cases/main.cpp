// zure_case_states: writes the state of each performance case to a folder, so that the headless
// host can load the release bundle with exactly the kit the benchmarks time. The files are in the
// host's own envelope, as its --save-state writes them: the processor's state, base64 encoded,
// as the VST3 component's state.

#include "../PerformanceCases.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zure_case_states <folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << '\n';
        return 1;
    }

    for (const auto c : performanceCases::all)
    {
        Radir radir;
        performanceCases::arrange (radir, c);
        juce::MemoryBlock processorState;
        radir.getStateInformation (processorState);

        juce::XmlElement envelope ("VST3PluginState");
        envelope.createNewChildElement ("IComponent")->addTextElement (processorState.toBase64Encoding());
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (envelope, state);

        const auto file = folder.getChildFile (juce::String (performanceCases::name (c)) + ".state");
        if (! file.replaceWithData (state.getData(), state.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << '\n';
            return 1;
        }
    }
    return 0;
}
