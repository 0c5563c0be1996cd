#pragma once

#include "ScheduledMidiEvent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

struct RenderStatistics
{
    juce::int64 frames = 0;
    float peak = 0.0f;           // largest finite magnitude
    double rms = 0.0;            // over all finite samples of both channels
    juce::int64 nonFiniteSamples = 0;
};

// Drives a prepared processor block by block as an audio callback would, delivering each
// scheduled MIDI event inside the block that contains its sample offset.
class OfflineRenderer
{
public:
    OfflineRenderer (juce::AudioProcessor& processor, int blockSize);

    // Writes the first two output channels (a mono output on both) as a 32-bit float WAV.
    RenderStatistics renderToWav (double seconds, std::vector<ScheduledMidiEvent> events, const juce::File& output);

    // One block without input or MIDI: parameter changes made by the host reach the processor
    // with its next block, as they would during playback.
    void processSilentBlock();

private:
    void process (int numSamples, juce::MidiBuffer& midi);

    juce::AudioProcessor& processor;
    const int blockSize;
    juce::AudioBuffer<float> buffer;
};
