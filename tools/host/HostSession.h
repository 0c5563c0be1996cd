#pragma once

#include "HostCommandLine.h"
#include "PluginLoader.h"

#include <memory>
#include <vector>

// One loaded and prepared plug-in and the commands run against it, in order.
class HostSession
{
public:
    HostSession (PluginLoader& loader, const juce::PluginDescription& description, double sampleRate, int blockSize);
    ~HostSession();

    // Returns false when a check failed; throws HostError when a command could not be carried out.
    bool run (const HostCommand& command);

    // MIDI queued after the last render, which therefore never reached the plug-in.
    size_t unrenderedMidiEvents() const { return queuedMidi.size(); }

private:
    bool execute (const command::PrintSummary&);
    bool execute (const command::PrintFactory&);
    bool execute (const command::ListParameters&);
    bool execute (const command::ResetToDefaults&);
    bool execute (const command::SetParameter&);
    bool execute (const command::SetAllParameters&);
    bool execute (const command::SaveState&);
    bool execute (const command::LoadState&);
    bool execute (const command::QueueMidi&);
    bool execute (const command::Render&);
    bool execute (const command::Offline&);
    bool execute (const command::CheckStateRoundtrip&);
    bool execute (const command::AppendStateXml&);
    bool execute (const command::PrintState&);
    bool execute (const command::Idle&);
    bool execute (const command::OpenEditor&);
    bool execute (const command::TimeInstantiation&);

    PluginLoader& loader;
    const juce::PluginDescription description;
    const double sampleRate;
    const int blockSize;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::vector<ScheduledMidiEvent> queuedMidi;
};
