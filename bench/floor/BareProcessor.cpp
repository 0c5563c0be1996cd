// A processor that does nothing but hold this plug-in's parameter tree, built into a VST3 module of
// its own, so that the instantiation of the real module can be set against what the framework
// alone spends on the same 21,635 parameters (see bench/instantiation).

#include "Plugin.h"
#include "support/InertProcessor.h"

namespace
{
/** It keeps no state: what a host's request for the state costs belongs to the plug-in's share. */
class BareProcessor final : public InertProcessor
{
public:
    BareProcessor()
        : InertProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          state (*this, nullptr, "ZURE", Radir::layout())
    {
    }

    const juce::String getName() const override { return "ZURE DRUMS floor"; }
    bool acceptsMidi() const override { return true; }

private:
    juce::AudioProcessorValueTreeState state;
};
} // namespace

// The module links with --wrap for the plug-in's factory function, so that the wrapper creates this
// processor while the shared code's own factory function stays in the library unused.
juce::AudioProcessor* createBareProcessor() __asm__ ("__wrap__Z18createPluginFilterv");

juce::AudioProcessor* createBareProcessor()
{
    return new BareProcessor();
}
