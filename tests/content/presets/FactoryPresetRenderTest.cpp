/*
 * Runs the factory presets one after another through a single processor and measures what comes
 * out. Each case loads its preset with "run" off, prepares the processor, turns "run" on and
 * renders in blocks. It then compares the voices the step grid uses with the hit counters and
 * voice outputs. Because the processor is shared, state left by one preset is still there when the
 * next is loaded, so hits are counted from a reading taken before the render.
 */
#include "Plugin.h"
#include "content/presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>

// Every factory preset, loaded into a running processor with its pattern and tempo, plays: the
// voices its pattern uses sound, and the output stays finite and within the master stage's limit.

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;

class FactoryPresetRender : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { radir = std::make_unique<Radir>(); }
    static void TearDownTestSuite() { radir.reset(); }

    static std::unique_ptr<Radir> radir;
};

std::unique_ptr<Radir> FactoryPresetRender::radir;

// setValueNotifyingHost takes a value from 0 to 1, so the plain value is converted first. The id
// must name an existing parameter.
void setPlain (Radir& radir, const juce::String& id, float plain)
{
    auto* parameter = radir.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

/** Voices with at least one step on within the pattern. */
std::array<bool, numVoices> voicesInPattern (Radir& radir, int length)
{
    std::array<bool, numVoices> used {};
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < length; ++s)
            used[(size_t) v] = used[(size_t) v] || load (radir.stepValues[v][s][Radir::stepOn]) > 0.5f;
    return used;
}
} // namespace

TEST_P (FactoryPresetRender, playsItsVoicesWithinLimits)
{
    const int index = GetParam();
    auto& r = *radir;

    setPlain (r, "run", 0.0f);
    r.loadFactoryPreset (index, true, true);
    r.prepareToPlay (sampleRate, blockSize);
    setPlain (r, "run", 1.0f);

    const float bpm = load (r.bpmValue);
    // Bars times steps per bar, where each resolution index doubles the 8: one bar at index 1
    // gives 8 << 1 = 16 steps, two bars at index 2 give 64.
    const int length = (int) (load (r.barsValue)) * (8 << (int) load (r.resolutionValue));
    const auto used = voicesInPattern (r, length);

    // Two bars of 4/4 at the preset's tempo.
    const int numSamples = (int) std::ceil (8.0 * 60.0 / bpm * sampleRate);

    std::array<int, numVoices> hitsBefore {};
    for (int v = 0; v < numVoices; ++v)
        hitsBefore[(size_t) v] = r.hitCounters[(size_t) v].load();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::array<float, numVoices> loudest {};
    float peak = 0.0f;
    bool finite = true;

    // Only whole blocks are rendered, so the run may pass the end: at 120 bpm two bars are 176400
    // samples, which take 690 blocks.
    for (int done = 0; done < numSamples; done += blockSize)
    {
        r.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float value = buffer.getSample (channel, i);
                // fmax drops a NaN operand, so a NaN would leave no trace in peak; this flag
                // records it.
                finite = finite && std::isfinite (value);
                peak = std::fmax (peak, std::abs (value));
            }

        for (int v = 0; v < numVoices; ++v)
            loudest[(size_t) v] = std::fmax (loudest[(size_t) v], std::abs (r.kitVoices().voice (v).lastOutput));
    }

    EXPECT_TRUE (finite) << factoryPresets::title (index);
    EXPECT_GT (peak, 0.01f) << factoryPresets::title (index);
    EXPECT_LE (peak, 1.0f) << factoryPresets::title (index); // the master stage's tanh

    for (int v = 0; v < numVoices; ++v)
    {
        // A voice without steps in the pattern may stay silent.
        if (! used[(size_t) v])
            continue;

        EXPECT_GT (r.hitCounters[(size_t) v].load(), hitsBefore[(size_t) v]) << factoryPresets::title (index) << " voice " << v;
        EXPECT_GT (loudest[(size_t) v], 1e-4f) << factoryPresets::title (index) << " voice " << v;
    }
}

// The end of Range is exclusive, so indices 0 to 47 run.
INSTANTIATE_TEST_SUITE_P (EveryPreset, FactoryPresetRender, ::testing::Range (0, 48));
