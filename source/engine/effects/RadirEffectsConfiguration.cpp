/*
 * Loads the current parameter values into each voice's effect chain and then into the kit bus, and
 * prepares or clears them all together. Preparing ends by configuring with a reset, so sampleRate
 * must be set before it.
 */
#include "Plugin.h"

void Radir::configureEffects (double bpm, bool reset) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        auto chain = voiceChain (v);
        const auto base = loadAll (effectValues[v]);
        const auto styles = loadAll (extendedEffectValues[v]);
        // Settings given again to a sleeping chain would leave it exactly as it is; any change
        // still reaches it in this block, asleep or not.
        if (chainSettings[(size_t) v].repeats (base, styles, bpm) && ! reset && chain.isAsleep())
            continue;

        chain.configure (base, styles, bpm, reset);
    }

    KitEffects::Values kit;
    kit.chain = loadAll (kitEffectValues);
    // The row after the last voice's belongs to the kit bus, so this array needs numVoices + 1
    // rows.
    kit.styles = loadAll (extendedEffectValues[numVoices]);
    kit.lowCutHz = load (kitHighpassValue);
    kit.highCutHz = load (kitLowpassValue);
    kit.saturation = load (kitSaturationValue);
    kit.drive = load (kitDriveValue);
    kit.width = load (kitWidthValue);
    kit.tremoloDepth = load (kitTremoloValue);
    kit.tremoloHz = load (kitTremoloRateValue);
    kit.trimDb = load (kitTrimValue);
    kit.bypass = isOn (kitBypassValue);
    kitEffects.configure (kit, bpm, reset);
}

void Radir::prepareEffects()
{
    for (int v = 0; v < numVoices; ++v)
        voiceChain (v).prepare (sampleRate);
    kitEffects.prepare (sampleRate);
    // Comes after every prepare; the reset makes the kit bus's ramps snap to their values instead
    // of gliding.
    configureEffects (load (bpmValue), true);
}

void Radir::clearEffects() noexcept
{
    for (int v = 0; v < numVoices; ++v)
        voiceChain (v).clear();
    kitEffects.clear();
}
