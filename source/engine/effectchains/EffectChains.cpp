/*
 * Reads the kit's effect parameters and hands them to the voices' chains and the kit bus. Change
 * counts decide which rows are read again: a voice whose count stood still has just its tempo
 * compared, while the bus is given its kept settings each time and decides for itself whether they
 * matter. prepare must come before the first block, as it sizes the units and loads the first
 * values.
 */
#include "engine/effectchains/EffectChains.h"

void EffectChains::configure (double bpm, bool reset) noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        auto voiceChain = chain (v);
        auto& given = settings[(size_t) v];
        const bool changed = seen[v].moved (sources.changes[v]) ? given.takeChanges (sources.voices[v], sources.styles[v], bpm)
                                                                 : given.takeTempo (bpm);
        // Settings given again to a sleeping chain would leave it exactly as it is; any change
        // still reaches it in this block, asleep or not.
        if (! changed && ! reset && voiceChain.isAsleep())
            continue;

        voiceChain.configure (given.base, given.styles, bpm, reset);
    }

    if (seen[numVoices].moved (sources.changes[numVoices]))
    {
        auto& kit = busSettings;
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
    }
    bus.configure (busSettings, bpm, reset);
}

void EffectChains::prepare (double sampleRate, double bpm)
{
    for (int v = 0; v < numVoices; ++v)
        chain (v).prepare (sampleRate);
    bus.prepare (sampleRate);
    // Forgetting the counts before configure makes it read the parameter rows anew, whatever was
    // read before.
    for (auto& counted : seen)
        counted.forget();
    configure (bpm, true);
}

void EffectChains::reset() noexcept
{
    for (int v = 0; v < numVoices; ++v)
        chain (v).clear();
    bus.clear();
}
