/*
 * Routes one voice through its effects: an active extended chain gets both channels and both mono
 * chains, otherwise the left chain alone feeds both sides.
 */
#include "Plugin.h"

void Radir::processMonoVoiceEffects (int voice, float value, float& left, float& right) noexcept
{
    auto& extended = extendedEffects[(size_t) voice];
    if (extended.isActive())
    {
        left = right = value;
        extended.process (left, right, voiceEffects[(size_t) voice], voiceEffectsRight[(size_t) voice]);
        return;
    }

    left = right = voiceEffects[(size_t) voice].process (value);
    // The extended chain is given the plain output too, while it is inactive.
    extended.holdOutput (left, right);
}

void Radir::processStereoVoiceEffects (int voice, float& left, float& right) noexcept
{
    extendedEffects[(size_t) voice].process (left, right, voiceEffects[(size_t) voice], voiceEffectsRight[(size_t) voice]);
}
