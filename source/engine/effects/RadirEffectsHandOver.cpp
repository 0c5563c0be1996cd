#include "Plugin.h"

bool Radir::voiceEffectsIdle (int voice, bool rightChain) const noexcept
{
    const auto& chain = voiceChains[(size_t) voice];
    return (rightChain ? chain.right : chain.left).isIdle();
}

void Radir::feedIdleVoiceEffects (int voice) noexcept
{
    voiceChains[(size_t) voice].left.process (0.0f);
}

void Radir::processVoiceEffects (int voice, float& left, float& right) noexcept
{
    auto& chain = voiceChains[(size_t) voice];
    if (inSampleMode (voice) || chain.isStyled())
        chain.processStereo (left, right);
    else
        left = right = chain.processMono (left);
}

void Radir::processKitEffects (float& left, float& right) noexcept
{
    kitEffects.process (left, right);
}
