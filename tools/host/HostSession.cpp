/*
 * Runs parsed commands against one plug-in instance that lives as long as the session. run() hands
 * the variant to the execute overload for its type, which mostly passes the work to a helper and
 * prints a line on std::cout. Commands share the instance, so parameter changes, loaded state and
 * the offline flag carry over to later ones, and MIDI events collect in queuedMidi until a render
 * takes them. A false result comes from the round-trip and editor checks; the other overloads
 * return true or throw.
 */
#include "HostSession.h"

#include "EditorCheck.h"
#include "InstantiationTiming.h"

#include "OfflineRenderer.h"
#include "ParameterAccess.h"
#include "PluginStateFile.h"
#include "PluginSummary.h"
#include "PluginXmlState.h"
#include "StateRoundtripCheck.h"
#include "Vst3Factory.h"

#include <iomanip>
#include <iostream>

// The instance is built from the members before it, so it has to stay declared after them in the
// class: members are initialised in declaration order. If creating it throws, the destructor does
// not run, so that one can rely on a valid instance.
HostSession::HostSession (PluginLoader& loaderIn, const juce::PluginDescription& descriptionIn, double sampleRateIn,
                          int blockSizeIn)
    : loader (loaderIn),
      description (descriptionIn),
      sampleRate (sampleRateIn),
      blockSize (blockSizeIn),
      instance (loader.createPreparedInstance (description, sampleRate, blockSize))
{
}

HostSession::~HostSession()
{
    // Balances the prepare done at creation, and has to come while the instance still exists; the
    // unique_ptr destroys it after this body.
    instance->releaseResources();
}

bool HostSession::run (const HostCommand& command)
{
    // The generic lambda lets overload resolution choose the execute for the type held. A new
    // alternative in HostCommand without its own overload does not compile.
    return std::visit ([this] (const auto& each) { return execute (each); }, command);
}

bool HostSession::execute (const command::PrintSummary&)
{
    printPluginSummary (*instance, description, std::cout);
    return true;
}

bool HostSession::execute (const command::PrintFactory&)
{
    // Works from the bundle path in the description, not from the running instance.
    printVst3Factory (juce::File (description.fileOrIdentifier), std::cout);
    return true;
}

bool HostSession::execute (const command::ListParameters&)
{
    listParameters (*instance, std::cout);
    return true;
}

bool HostSession::execute (const command::ResetToDefaults&)
{
    // The bypass parameter is left out of this list, so it keeps its value and is not part of the
    // printed count.
    const auto parameters = automatableParameters (*instance);
    for (auto* parameter : parameters)
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    std::cout << "defaults: " << parameters.size() << " parameters\n";
    return true;
}

bool HostSession::execute (const command::SetAllParameters& set)
{
    // As a host's automation would: the value goes to the plug-in as it is, whatever it is.
    const auto parameters = automatableParameters (*instance);
    for (auto* parameter : parameters)
        parameter->setValueNotifyingHost (set.normalisedValue);
    std::cout << "set all " << parameters.size() << " parameters to " << set.normalisedValue << '\n';
    return true;
}

bool HostSession::execute (const command::SetParameter& set)
{
    // Throws when nothing matches or a name is ambiguous, in which case no parameter has been
    // changed.
    auto& parameter = findParameter (*instance, set.idOrName);
    parameter.setValueNotifyingHost (set.normalisedValue);
    // Prints the parameter's own ID, name and value text, so the output shows which one a name was
    // resolved to.
    std::cout << "set " << parameterIdOf (parameter) << " (" << parameter.getName (1024) << "): "
              << parameter.getCurrentValueAsText() << '\n';
    return true;
}

bool HostSession::execute (const command::SaveState& save)
{
    savePluginState (*instance, save.file);
    std::cout << "state saved: " << save.file.getFullPathName() << " (" << save.file.getSize() << " bytes)\n";
    return true;
}

bool HostSession::execute (const command::LoadState& load)
{
    loadPluginState (*instance, load.file);
    std::cout << "state loaded: " << load.file.getFullPathName() << '\n';
    return true;
}

// Nothing is sent yet. The offset counts from the start of the next render, so events for a second
// render must be queued after the first.
bool HostSession::execute (const command::QueueMidi& midi)
{
    queuedMidi.push_back (midi.event);
    return true;
}

bool HostSession::execute (const command::Render& render)
{
    // The queued events belong to this render; a later render starts with none.
    auto events = std::move (queuedMidi);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    // Since this comes before rendering, a render that throws does not leave its events for the
    // next one.
    queuedMidi.clear();

    // The renderer is new for each render but the plug-in is not, and nothing resets it in
    // between, so a render starts from whatever the previous one left in it.
    const auto statistics = OfflineRenderer (*instance, blockSize).renderToWav (render.seconds, std::move (events),
                                                                                 render.output);
    std::cout << std::setprecision (9)
              << "rendered: " << render.output.getFullPathName() << " (" << statistics.frames << " frames)\n"
              << "peak: " << statistics.peak << '\n'
              << "rms: " << statistics.rms << '\n'
              << "non-finite samples: " << statistics.nonFiniteSamples << '\n';
    return true;
}

// Affects renders that come later in the command list. No command switches it back, so the flag
// stays on until the session ends.
bool HostSession::execute (const command::Offline&)
{
    // The framework passes this on with every process call, as a host does for a bounce.
    instance->setNonRealtime (true);
    std::cout << "offline: renders run as a bounce\n";
    return true;
}

bool HostSession::execute (const command::CheckStateRoundtrip&)
{
    // The callback makes the second instance from the same description, rate and block size as
    // this one, so that the two differ in their state and not in their setup.
    return checkStateRoundtrip (*instance, blockSize,
                                [this] { return loader.createPreparedInstance (description, sampleRate, blockSize); },
                                std::cout);
}

bool HostSession::execute (const command::AppendStateXml& append)
{
    appendToPluginState (*instance, append.file, std::cout);
    return true;
}

bool HostSession::execute (const command::PrintState&)
{
    printPluginState (*instance, std::cout);
    return true;
}

bool HostSession::execute (const command::OpenEditor&)
{
    return openEditorOnce (*instance, std::cout);
}

bool HostSession::execute (const command::Idle& idle)
{
    // Blocks for the given time while messages are dispatched, so it belongs on the message
    // thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (idle.milliseconds);
    std::cout << "idle: " << idle.milliseconds << " ms\n";
    return true;
}

bool HostSession::execute (const command::TimeInstantiation& timing)
{
    // The rounds use instances of their own; the session's instance stays loaded meanwhile and its
    // parameters are not touched.
    timeInstantiation (loader, description, sampleRate, blockSize, timing.rounds, std::cout);
    return true;
}
