#include "engine/effectchains/EffectChains.h"

void EffectChains::configure (double bpm, bool reset) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        auto voiceChain = chain (v);
        auto& given = settings[(size_t) v];
        // Settings given again to a sleeping chain would leave it exactly as it is; any change
        // still reaches it in this block, asleep or not.
        if (! given.takeChanges (sources.voices[v], sources.styles[v], bpm) && ! reset && voiceChain.isAsleep())
            continue;

        voiceChain.configure (given.base, given.styles, bpm, reset);
    }

    KitEffects::Values kit;
    kit.chain = loadAll (*sources.kit);
    kit.styles = loadAll (sources.styles[numVoices]);
    kit.lowCutHz = load (*sources.lowCutHz);
    kit.highCutHz = load (*sources.highCutHz);
    kit.saturation = load (*sources.saturation);
    kit.drive = load (*sources.drive);
    kit.width = load (*sources.width);
    kit.tremoloDepth = load (*sources.tremoloDepth);
    kit.tremoloHz = load (*sources.tremoloHz);
    kit.trimDb = load (*sources.trimDb);
    kit.bypass = isOn (*sources.bypass);
    bus.configure (kit, bpm, reset);
}

void EffectChains::prepare (double sampleRate, double bpm)
{
    for (int v = 0; v < numVoices; ++v)
        chain (v).prepare (sampleRate);
    bus.prepare (sampleRate);
    configure (bpm, true);
}

void EffectChains::reset() noexcept
{
    for (int v = 0; v < numVoices; ++v)
        chain (v).clear();
    bus.clear();
}
