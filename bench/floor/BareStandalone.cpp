// The framework's own standalone application around a processor that does nothing and an editor
// that only fills its window at the size this plug-in's window opens at, built as an application of
// its own, so that what this plug-in's standalone costs while it sits idle can be set against what
// the framework alone spends on an idle window and audio device (see bench/idle-cpu --floor).

#include "editor/Editor.h"
#include "support/InertProcessor.h"

namespace
{
class BareEditor final : public juce::AudioProcessorEditor
{
public:
    explicit BareEditor (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner)
    {
        setSize (Editor::designWidth, Editor::designHeight + Editor::headerHeight);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

class BareProcessor final : public InertProcessor
{
public:
    BareProcessor() : InertProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override { return "ZURE DRUMS floor"; }
    bool acceptsMidi() const override { return true; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new BareEditor (*this); }
};
} // namespace

// Linked with --wrap for the plug-in's factory function, as the floor's VST3 module is.
juce::AudioProcessor* createBareStandaloneProcessor() __asm__ ("__wrap__Z18createPluginFilterv");

juce::AudioProcessor* createBareStandaloneProcessor()
{
    return new BareProcessor();
}
