#pragma once

#include "Plugin.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

/** A host stand-in that reports a musical position for each block. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! available)
            return {};

        PositionInfo info;
        if (ppq)
            info.setPpqPosition (*ppq);
        if (bpm)
            info.setBpm (*bpm);
        info.setIsPlaying (isPlaying);
        return info;
    }

    bool available = true;
    std::optional<double> ppq;
    std::optional<double> bpm;
    bool isPlaying = false;
};

/** Stereo output of a render. */
struct Render
{
    std::vector<float> left, right;

    /** Samples where the output leaves exact silence after at least one silent sample. */
    std::vector<int> onsets() const;
    float peak() const;

    /** Adds a later stretch of output. */
    void append (const Render& later);
};

/** Renders a prepared processor in blocks as a host would; midi events are (sample, message)
    pairs at absolute sample positions. */
Render renderBlocks (Radir&, int numSamples, int blockSize, const std::vector<std::pair<int, juce::MidiMessage>>& midi = {});

/** Silences every voice's default sound except the given one, with the shortest decay; with a
    gate of 0.05 each hit then ends within 800 samples at 48 kHz. Gestured writes. */
void soloShortVoice (Radir&, int voice);

/** A prepared processor and helpers to set parameters and render as a host would. */
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    /** Gestured write of a plain value, as the editor or a host would. */
    void set (const juce::String& parameterID, float plainValue);
    float get (const juce::String& parameterID) const;

    void setStep (int voice, int step, float on, float velocity = 0.8f);

    /** Sets one field ("on", "vel", "pitch", "gate", "prob", "accent") of a pattern step. */
    void setStepField (int voice, int step, const juce::String& field, float plainValue);

    /** Renders in blocks; midi events are (sample, message) pairs at absolute sample positions. */
    Render render (int numSamples, int blockSize = 512,
                   const std::vector<std::pair<int, juce::MidiMessage>>& midi = {});

    /** Runs one block of no samples, as hosts sometimes do. */
    void renderEmptyBlock (const std::vector<std::pair<int, juce::MidiMessage>>& midi = {});

    /** Renders with the fake host advancing its position by the rendered samples. */
    Render renderWithHost (int numSamples, int blockSize, double startPpq, double bpm);

    void prepare (double rate = 48000.0, int blockSize = 512);

    /** Silences every voice's default sound except the listed one, with the shortest decay. */
    void soloShortVoice (int voice);

    /** Switches on the listed steps of a voice at the shortest gate; with soloShortVoice each hit
        then ends within 800 samples at 48 kHz, long before the next step. */
    void setShortHits (int voice, const std::vector<int>& steps);

    std::unique_ptr<Radir> radir;
    FakePlayHead playHead;
    double sampleRate = 48000.0;
    juce::int64 renderedSamples = 0;
};
