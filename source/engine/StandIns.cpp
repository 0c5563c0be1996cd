// Neutral stand-ins for pieces that land separately; each is replaced by its real implementation.
#include "engine/BlockVoice.h"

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
