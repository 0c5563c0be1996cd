#pragma once

#include "engine/effects/ExtendedDrumEffects.h"
#include "engine/effects/VoiceEffects.h"

/** The effect units of one voice (or of the kit bus) seen as one chain, and the one place that
    knows its order: crush, chorus, phaser, delay, reverb, compressor, then the limit.

    Each channel has its own base stages (VoiceEffects). While a style is chosen for the chorus,
    the delay or the reverb, that stage runs in the styled stereo unit (ExtendedDrumEffects) for
    both channels instead. A synthesised voice without a style runs mono through the left base
    stages alone. The chain holds references only; prepare allocates, nothing else does. */
struct VoiceEffectChain
{
    VoiceEffects& left;
    VoiceEffects& right;
    ExtendedDrumEffects& styles;

    void prepare (double sampleRate);

    /** The block's base values (both channels) and style values; reset snaps instead of ramping. */
    void configure (const VoiceEffects::Values& base, const ExtendedDrumEffects::Values& styleValues, double bpm,
                    bool reset) noexcept;

    /** Empties every stage of both channels and the styled unit; values and ramps stay. */
    void clear() noexcept;

    /** One mono sample through the left base stages. The styled unit keeps it as its last output,
        so that a style switched on later fades in from it. */
    float processMono (float x) noexcept
    {
        const float y = left.process (x);
        styles.holdOutput (y, y);
        return y;
    }

    /** processMono over n samples in place, for a chain that restsMono. */
    void processMonoAtRest (float* x, int n) noexcept
    {
        if (n == 0)
            return;
        left.passIdleSpan (x, n);
        styles.holdOutput (x[n - 1], x[n - 1]);
    }

    /** One stereo sample in place, each stage in its base or its styled unit. */
    void processStereo (float& leftSample, float& rightSample) noexcept;

    /** processStereo of a styled chain over n samples, stage after stage: one sample at any time,
        more only where spansStereo holds. */
    void processStereoSpan (float* leftSamples, float* rightSamples, int n) noexcept;

    /** A style is chosen and no value ramps: until the next configure every sample takes the
        same stages with the same values, so that each stage may run over many samples at once. */
    bool spansStereo() const noexcept { return styles.hasStyle() && ! left.isRamping() && ! right.isRamping(); }

    /** Both channels idle with their followers at rest and no style running: nothing is held that
        settings could act on until sound comes in again. */
    bool isAsleep() const noexcept { return left.isAsleep() && right.isAsleep() && ! styles.isActive(); }

    /** A style is chosen or a style crossfade runs: the voice must then run in stereo. */
    bool isStyled() const noexcept { return styles.isActive(); }

    /** Nothing is switched on, nothing ramps and no style runs: a mono sample only moves the level
        follower on its way through. Only configure changes this, so it holds for a whole block. */
    bool restsMono() const noexcept { return left.isIdle() && ! styles.isActive(); }
};
