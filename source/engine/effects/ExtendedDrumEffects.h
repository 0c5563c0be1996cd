#pragma once

#include "engine/dsp/WideVectors.h"
#include "engine/effects/EffectSpec.h"
#include "engine/effects/StyledChorus.h"
#include "engine/effects/StyledEcho.h"
#include "engine/effects/TankReverb.h"
#include "engine/effects/VoiceEffects.h"

#include <array>

/** One voice's styled stereo chorus, echo and reverb.

    Style 0 of each effect keeps the base stage of each channel; styles 1 and 2 replace it for both
    channels with a multi-voice chorus (StyledChorus), a stereo echo (StyledEcho) or an eight-line
    tank reverb (TankReverb); the voice's VoiceEffectChain asks, stage by stage. A style change starts a 10 ms crossfade from the last
    output. prepare allocates; nothing else does. */
class ExtendedDrumEffects
{
public:
    static constexpr int numSpecs = 20;
    using Values = std::array<float, numSpecs>;

    /** How a row becomes a parameter. */
    enum class Kind { continuous, choice, toggle };

    /** Rows 0, 5 and 12 pick a style; rows 11 and 19 are switches; the rest are continuous. */
    static Kind kindOf (int row) noexcept;

    /** First entry of the row's style triple in styleNames, for the three style rows. */
    static int styleOffset (int row) noexcept;

    static const std::array<EffectSpec, numSpecs> specs;

    /** Positions in specs, and in every Values array. */
    enum Row
    {
        chorusStyle, chorusTone, chorusWidth, chorusCentre, chorusFeedback,
        delayStyle, delayTone, delayLowCut, delayDuck, delayDiffuse, delayMotion, delayPingPong,
        reverbStyle, reverbPreDelay, reverbDecay, reverbLowCut, reverbDuck, reverbWidth, reverbMotion, reverbFreeze
    };

    static constexpr int numTankLines = TankReverb::numTankLines;

    /** Every value at its default, every style 0; prepare before processing. */
    ExtendedDrumEffects() noexcept;

    /** Sizes every line for the rate and empties all state; styles and values stay. */
    void prepare (double newSampleRate);

    /** Takes the block's extended values and the base values the chains also get. */
    void configure (const Values& extended, const VoiceEffects::Values& base, bool reset) noexcept;

    /** Clears the base stages that a style took over or handed back since the last sample. */
    void takePendingResets (VoiceEffects& leftChain, VoiceEffects& rightChain) noexcept
    {
        if (pendingResets != 0)
            applyPendingResets (leftChain, rightChain);
    }

    /** The base stage (a VoiceEffects::Stage) runs here, styled, for both channels. */
    bool replaces (int stage) const noexcept
    {
        switch (stage)
        {
            case VoiceEffects::chorusStage: return chorus.style() != 0;
            case VoiceEffects::delayStage:  return echo.style() != 0;
            case VoiceEffects::reverbStage: return reverb.style() != 0;
            default:                        return false;
        }
    }

    /** One styled stage over n samples in place, with the left chain's base values, which must
        hold for all of them. */
    void processStageSpan (int stage, float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
    {
        switch (stage)
        {
            case VoiceEffects::chorusStage: wide ? chorus.processWide (left, right, n, base) : chorus.processPlain (left, right, n, base); break;
            case VoiceEffects::delayStage:  echo.process (left, right, n, base); break;
            case VoiceEffects::reverbStage: wide ? reverb.processWide (left, right, n, base) : reverb.processPlain (left, right, n, base); break;
            default:                        break;
        }
    }

    /** The crossfade after a style change, over the chain's limited output; the output is kept
        for the next change to fade from. */
    void fadeStyleChange (float& left, float& right) noexcept
    {
        if (fadeRemaining > 0)
            fadeFromStart (left, right);
        holdOutput (left, right);
    }

    /** A style change's crossfade is under way. */
    bool isFading() const noexcept { return fadeRemaining > 0; }

    /** Empties every line, filter, follower, phase and crossfade; values, styles and ramps stay. */
    void clear() noexcept;

    /** A style is chosen for some stage; only configure changes this. */
    bool hasStyle() const noexcept
    {
        return chorus.style() != 0 || echo.style() != 0 || reverb.style() != 0;
    }

    /** True while a style is chosen or a style crossfade runs: the voice must then run in stereo. */
    bool isActive() const noexcept
    {
        return hasStyle() || fadeRemaining > 0;
    }

    /** Feedback gain of a tank line, as last refreshed by the reverb. */
    float tankGainOf (int line) const noexcept { return reverb.tankGainOf (line); }

    /** The chorus and the reverb run on the processor's 256-bit vectors where it has them (the
        default after prepare); they sound the same either way. */
    void allowWideVectors (bool allowed) noexcept { wide = allowed && wideVectorsAvailable(); }

    /** Records the output of a voice that ran mono, so that a crossfade can start from it. */
    void holdOutput (float left, float right) noexcept
    {
        lastOutput[0] = left;
        lastOutput[1] = right;
    }

private:
    void applyPendingResets (VoiceEffects& leftChain, VoiceEffects& rightChain) noexcept;
    void fadeFromStart (float& left, float& right) noexcept;

    enum PendingReset { resetChorus = 1, resetDelay = 2, resetReverb = 4 };

    Values values {};
    StyledChorus chorus;
    StyledEcho echo;
    TankReverb reverb;
    float lastOutput[2] {}, fadeStart[2] {};
    int fadeRemaining = 0, fadeLength = 480;
    int pendingResets = 0;
    bool fadePending = false;
    bool wide = false;
};
