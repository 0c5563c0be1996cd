#include "Plugin.h"

void Radir::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    declickSamples = juce::jmax (1, (int) (0.002 * newSampleRate));
}

void Radir::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}
