/*
 * Reports whether a voice's effect chains idle or crush, and runs the voice's samples through them
 * in mono or stereo.
 */
#include "Plugin.h"

bool Radir::voiceEffectsIdle (int voice, bool rightChain) const noexcept
{
    return (rightChain ? voiceEffectsRight : voiceEffects)[(size_t) voice].isIdle();
}

bool Radir::crushAhead (int voice) const noexcept
{
    return voiceEffects[(size_t) voice].crushes() || voiceEffectsRight[(size_t) voice].crushes()
        || kitEffects.left.crushes() || kitEffects.right.crushes();
}

void Radir::feedIdleVoiceEffects (int voice) noexcept
{
    voiceEffects[(size_t) voice].feedSilence();
}

void Radir::processVoiceEffects (int voice, float& left, float& right) noexcept
{
    auto chain = voiceChain (voice);
    // The mono path reads only left and writes its result to both channels, discarding what right
    // held.
    if (inSampleMode (voice) || chain.isStyled())
        chain.processStereo (left, right);
    else
        left = right = chain.processMono (left);
}
