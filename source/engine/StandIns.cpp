// Neutral stand-ins for pieces that land separately; each is replaced by its real implementation.
#include "engine/BlockVoice.h"
#include "engine/DrumModels.h"

float Radir::oscillator (double phase, double, int, float, const zevividoz::CustomTable*)
{
    return (float) std::sin (juce::MathConstants<double>::twoPi * phase);
}

float Radir::harmonicWave (double phase, double, double, float)
{
    return (float) std::sin (juce::MathConstants<double>::twoPi * phase);
}

namespace drumModels
{
DrumClass classOf (int voice) noexcept
{
    switch (voice)
    {
        case 0: case 10: case 11: return DrumClass::kick;
        case 1: case 8:           return DrumClass::snare;
        case 2:                   return DrumClass::clap;
        case 3: case 4:           return DrumClass::hat;
        case 5: case 6: case 9:   return DrumClass::tom;
        default:                  return DrumClass::perc;
    }
}

float render (int, int, double phase, double, float, float, float, float, double)
{
    return (float) std::sin (juce::MathConstants<double>::twoPi * phase);
}
} // namespace drumModels

bool Radir::voiceEffectsIdle (int, bool) const noexcept { return true; }
void Radir::feedIdleVoiceEffects (int) noexcept {}

void Radir::processVoiceEffects (int, float& left, float& right) noexcept
{
    left = right = juce::jlimit (-4.0f, 4.0f, left);
}

void Radir::renderSampleVoice (int, const double*, float&, float&) noexcept {}
void Radir::renderSample (int, const DrumSample*, const double*, float&, float&) noexcept {}

void Radir::acquirePreviewPacket() noexcept {}
void Radir::acquireSoundSets() noexcept {}
void Radir::releaseSoundSources() noexcept {}

void Radir::prepareSampleControls() noexcept
{
    for (int v = 0; v < numVoices; ++v)
        for (int c = 0; c < numSampleFields; ++c)
            sampleControls[v][c] = sampleValues[v][c]->load (std::memory_order_relaxed);
}

void Radir::prepareBlockSamples (BlockVoice*) noexcept
{
    prepareSampleControls();
}

void Radir::addPreview (float&, float&) noexcept {}
void Radir::stopPreview() noexcept {}

void Radir::prepareEffects() {}
void Radir::clearEffects() noexcept {}
void Radir::configureEffects (double, bool) noexcept {}
void Radir::processKitEffects (float&, float&) noexcept {}

void Radir::liveHit (int voice, float velocity, double, bool, int, int, double, double) noexcept
{
    trigger (voice, velocity, 0.0f, 1.0f);
}

bool Radir::mappedMidi (const juce::MidiMessage&, double, bool, int, int, double, double) noexcept
{
    return false;
}
