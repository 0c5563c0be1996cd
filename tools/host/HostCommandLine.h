/*
 * Describes a parsed command line as plain data. Each command is a small struct holding its own
 * arguments, and HostCommand is the variant over them, so one vector can keep different commands
 * in the order they are to run. Parsing fills these types and running them is a separate step.
 */
#pragma once

#include "ScheduledMidiEvent.h"

#include <juce_core/juce_core.h>

#include <variant>
#include <vector>

namespace command
{
struct PrintSummary {};
struct PrintFactory {};
struct ListParameters {};
struct ResetToDefaults {};
// The parser accepts 0 to 1 here. The text may be an ID or a name; the lookup tries IDs first.
struct SetParameter { juce::String idOrName; float normalisedValue = 0.0f; };
// Unlike SetParameter this may hold NaN, an infinity or a number outside 0 to 1.
struct SetAllParameters { float normalisedValue = 0.0f; };
struct SaveState { juce::File file; };
struct LoadState { juce::File file; };
struct QueueMidi { ScheduledMidiEvent event; };
struct Render { double seconds = 0.0; juce::File output; };
struct Offline {};
struct CheckStateRoundtrip {};
struct AppendStateXml { juce::File file; };
struct PrintState {};
struct Idle { int milliseconds = 0; };
struct OpenEditor {};
struct TimeInstantiation { int rounds = 0; };
} // namespace command

using HostCommand = std::variant<command::PrintSummary,
                                 command::PrintFactory,
                                 command::ListParameters,
                                 command::ResetToDefaults,
                                 command::SetParameter,
                                 command::SetAllParameters,
                                 command::SaveState,
                                 command::LoadState,
                                 command::QueueMidi,
                                 command::Render,
                                 command::Offline,
                                 command::CheckStateRoundtrip,
                                 command::AppendStateXml,
                                 command::PrintState,
                                 command::Idle,
                                 command::OpenEditor,
                                 command::TimeInstantiation>;

// The rate and block size hold for the whole run, not for the commands that follow them.
struct HostCommandLine
{
    juce::File bundle;
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::vector<HostCommand> commands;
    // When this is true the bundle may be an empty File.
    bool helpRequested = false;
};

// Validates the whole command line before anything is loaded, so that a typo late in a long
// command list fails at once instead of after the plug-in has been scanned and instantiated.
HostCommandLine parseHostCommandLine (const juce::StringArray& arguments);

juce::String hostUsage();
