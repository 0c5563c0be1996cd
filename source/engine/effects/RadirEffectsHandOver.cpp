#include "Plugin.h"

bool Radir::voiceEffectsIdle (int voice, bool rightChain) const noexcept
{
    return (rightChain ? voiceEffectsRight : voiceEffects)[(size_t) voice].isIdle();
}

void Radir::feedIdleVoiceEffects (int voice) noexcept
{
    voiceEffects[(size_t) voice].process (0.0f);
}

void Radir::processVoiceEffects (int voice, float& left, float& right) noexcept
{
    auto& extended = extendedEffects[(size_t) voice];
    if (inSampleMode (voice) || extended.isActive())
    {
        extended.process (left, right, voiceEffects[(size_t) voice], voiceEffectsRight[(size_t) voice]);
        return;
    }

    // Kept as the extended chain's last output, so that a style switched on fades in from it.
    left = right = voiceEffects[(size_t) voice].process (left);
    extended.holdOutput (left, right);
}

void Radir::processKitEffects (float& left, float& right) noexcept
{
    kitEffects.process (left, right);
}
