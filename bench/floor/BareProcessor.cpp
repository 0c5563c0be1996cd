// A processor that does nothing but hold this plug-in's parameter tree, built into a VST3 module of
// its own, so that the instantiation of the real module can be set against what the framework
// alone spends on the same 21,635 parameters (see bench/instantiation).

#include "Plugin.h"

namespace
{
class BareProcessor final : public juce::AudioProcessor
{
public:
    BareProcessor()
        : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          state (*this, nullptr, "ZURE", Radir::layout())
    {
    }

    const juce::String getName() const override { return "ZURE DRUMS floor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    // It keeps no state: what a host's request for the state costs belongs to the plug-in's share.
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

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
