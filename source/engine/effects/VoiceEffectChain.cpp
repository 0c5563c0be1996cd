#include "engine/effects/VoiceEffectChain.h"

void VoiceEffectChain::prepare (double sampleRate)
{
    left.prepare (sampleRate);
    right.prepare (sampleRate);
    styles.prepare (sampleRate);
}

void VoiceEffectChain::configure (const VoiceEffects::Values& base, const ExtendedDrumEffects::Values& styleValues,
                                  double bpm, bool reset) noexcept
{
    left.configure (base, bpm, reset);
    right.configure (base, bpm, reset);
    styles.configure (styleValues, base, reset);
}

void VoiceEffectChain::clear() noexcept
{
    left.clear();
    right.clear();
    styles.clear();
}

void VoiceEffectChain::processStereo (float& l, float& r) noexcept
{
    styles.takePendingResets (left, right);

    if (! styles.isActive())
    {
        l = left.process (l);
        r = right.process (r);
        styles.holdOutput (l, r);
        return;
    }

    const auto& leftValues = left.nextValues();
    const auto& rightValues = right.nextValues();

    // Unrolled, every stage number is a constant and each switch on it folds away.
#pragma GCC unroll 6
    for (int stage = 0; stage < VoiceEffects::numStages; ++stage)
    {
        if (styles.replaces (stage))
        {
            styles.processStage (stage, l, r, leftValues);
        }
        else
        {
            l = left.processStage (l, stage, leftValues);
            r = right.processStage (r, stage, rightValues);
        }
    }

    l = VoiceEffects::limit (l);
    r = VoiceEffects::limit (r);
    styles.fadeStyleChange (l, r);
}
