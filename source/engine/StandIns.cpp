// Neutral stand-ins for pieces that land separately; each is replaced by its real implementation.
#include "engine/BlockVoice.h"

bool Radir::voiceEffectsIdle (int, bool) const noexcept { return true; }
void Radir::feedIdleVoiceEffects (int) noexcept {}

void Radir::processVoiceEffects (int, float& left, float& right) noexcept
{
    left = right = juce::jlimit (-4.0f, 4.0f, left);
}

void Radir::processStereoVoiceEffects (int, float&, float&) noexcept {}

void Radir::prepareEffects() {}
void Radir::clearEffects() noexcept {}
void Radir::configureEffects (double, bool) noexcept {}
void Radir::processKitEffects (float&, float&) noexcept {}
