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

    // A span of one takes this sample's values, ramping or not.
    processStereoSpan (&l, &r, 1);
}

void VoiceEffectChain::processStereoSpan (float* l, float* r, int n) noexcept
{
    // A stage's state is its own, so running each over all samples before the next does what
    // sample after sample through every stage does.
    styles.takePendingResets (left, right);
    const auto& leftValues = left.nextValues();
    const auto& rightValues = right.nextValues();

    for (int stage = 0; stage < VoiceEffects::numStages; ++stage)
    {
        if (styles.replaces (stage))
        {
            styles.processStageSpan (stage, l, r, n, leftValues);
        }
        else if (stage == VoiceEffects::phaserStage)
        {
            VoiceEffects::phaserSpans (left, l, leftValues, right, r, rightValues, n);
        }
        else
        {
            left.processStageSpan (l, n, stage, leftValues);
            right.processStageSpan (r, n, stage, rightValues);
        }
    }

    // Only the last output is kept for a later style change to fade from.
    for (int i = 0; i < n; ++i)
    {
        l[i] = VoiceEffects::limit (l[i]);
        r[i] = VoiceEffects::limit (r[i]);
        if (styles.isFading())
            styles.fadeStyleChange (l[i], r[i]);
    }
    if (n > 0)
        styles.holdOutput (l[n - 1], r[n - 1]);
}
