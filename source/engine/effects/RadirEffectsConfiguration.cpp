#include "Plugin.h"

namespace
{
template <size_t size>
std::array<float, size> loadAll (const Radir::RawValue (&pointers)[size]) noexcept
{
    std::array<float, size> values;
    for (size_t i = 0; i < size; ++i)
        values[i] = load (pointers[i]);
    return values;
}
} // namespace

void Radir::configureEffects (double bpm, bool reset) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        const auto values = loadAll (effectValues[v]);
        voiceEffects[(size_t) v].configure (values, bpm, reset);
        voiceEffectsRight[(size_t) v].configure (values, bpm, reset);
        extendedEffects[(size_t) v].configure (loadAll (extendedEffectValues[v]), values, reset);
    }

    const KitEffects::FilterAndMotionValues filterAndMotion {
        kitHighpassValue->load (std::memory_order_relaxed), kitLowpassValue->load (std::memory_order_relaxed),
        kitWidthValue->load (std::memory_order_relaxed), kitTremoloValue->load (std::memory_order_relaxed),
        kitTremoloRateValue->load (std::memory_order_relaxed)
    };
    kitEffects.configure (loadAll (kitEffectValues), bpm, kitSaturationValue->load (std::memory_order_relaxed),
                          kitDriveValue->load (std::memory_order_relaxed), kitTrimValue->load (std::memory_order_relaxed),
                          isOn (kitBypassValue), reset, filterAndMotion,
                          loadAll (extendedEffectValues[numVoices]));
}

void Radir::prepareEffects()
{
    for (int v = 0; v < numVoices; ++v)
    {
        voiceEffects[(size_t) v].prepare (sampleRate);
        voiceEffectsRight[(size_t) v].prepare (sampleRate);
        extendedEffects[(size_t) v].prepare (sampleRate);
    }
    kitEffects.prepare (sampleRate);
    configureEffects (bpmValue->load(), true);
}

void Radir::clearEffects() noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        voiceEffects[(size_t) v].clear();
        voiceEffectsRight[(size_t) v].clear();
        extendedEffects[(size_t) v].clear();
    }
    kitEffects.clear();
}
