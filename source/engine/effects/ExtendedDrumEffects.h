#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/effects/VoiceEffects.h"
#include "engine/dsp/DelayBank.h"
#include "engine/dsp/DelayLine.h"
#include "engine/dsp/Diffuser.h"
#include "engine/dsp/TapCrossfade.h"
#include "engine/dsp/SineBank.h"
#include "engine/dsp/WideVectors.h"
#include "engine/effects/EffectSpec.h"

#include <array>

/** One voice's styled stereo chorus, echo and reverb.

    Style 0 of each effect keeps the base stage of each channel; styles 1 and 2 replace it for both
    channels with a multi-voice chorus, a stereo echo or an eight-line tank reverb (the voice's
    VoiceEffectChain asks, stage by stage). A style change starts a 10 ms crossfade from the last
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

    static constexpr int numTankLines = 8;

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
            case VoiceEffects::chorusStage: return currentChorusStyle != 0;
            case VoiceEffects::delayStage:  return currentDelayStyle != 0;
            case VoiceEffects::reverbStage: return currentReverbStyle != 0;
            default:                        return false;
        }
    }

    /** One styled stage over n samples in place, with the left chain's base values, which must
        hold for all of them. */
    void processStageSpan (int stage, float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
    {
        switch (stage)
        {
            case VoiceEffects::chorusStage: wide ? chorusWide (left, right, n, base) : chorusPlain (left, right, n, base); break;
            case VoiceEffects::delayStage:  delay (left, right, n, base); break;
            case VoiceEffects::reverbStage: wide ? reverbWide (left, right, n, base) : reverbPlain (left, right, n, base); break;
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
        return currentChorusStyle != 0 || currentDelayStyle != 0 || currentReverbStyle != 0;
    }

    /** True while a style is chosen or a style crossfade runs: the voice must then run in stereo. */
    bool isActive() const noexcept
    {
        return currentChorusStyle != 0 || currentDelayStyle != 0 || currentReverbStyle != 0 || fadeRemaining > 0;
    }

    /** Feedback gain of a tank line, as last refreshed by the reverb. */
    float tankGainOf (int line) const noexcept { return tankGain[line]; }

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
    void delay (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;

    /** Each stage's one body, over a span of samples with the same base values, built plain and
        (where the processor allows) for wide vectors. */
    template <bool wideVectors>
    void chorusSpan (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
    template <bool wideVectors>
    void reverbSpan (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
    void chorusPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
    void reverbPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
#if ZURE_WIDE_VECTORS
    [[gnu::target ("avx2")]] void chorusWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
    [[gnu::target ("avx2")]] void reverbWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
#else
    void chorusWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept { chorusPlain (left, right, n, base); }
    void reverbWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept { reverbPlain (left, right, n, base); }
#endif

    void clearChorusState() noexcept;
    void clearEchoState() noexcept;
    void clearReverbState() noexcept;
    void updateTankGains (float room, float decaySeconds) noexcept;

    /** The tank's delays scale by tankSize (room, tankSpread()): the second style spreads them
        less with the room than the others. */
    double tankSpread() const noexcept { return currentReverbStyle == 1 ? 1.5 : 2.5; }
    static double tankSize (float room, double spread) noexcept { return room * spread + 0.55; }
    void layOutChorusVoices() noexcept;

    enum PendingReset { resetChorus = 1, resetDelay = 2, resetReverb = 4 };

    Values values {};
    int currentChorusStyle = 0, currentDelayStyle = 0, currentReverbStyle = 0;
    DelayLine chorusLines[2];
    DelayBank<2> echoLines, preDelayLines; // each channel's line, written together and read side by side
    TapCrossfade echoFade;
    Diffuser echoDiffusers[2][3], reverbDiffusers[2][3];
    DelayBank<numTankLines> tank;
    double longestTankRead = 0.0;
    float chorusToneState[2] {}, chorusFeedbackState[2] {};
    float echoTone[2] {}, echoLowCutState[2] {};
    float reverbInputLowCut[2] {};
    float lastOutput[2] {}, fadeStart[2] {};
    float tankDamping[numTankLines] {}, tankLowCut[numTankLines] {};
    float tankGain[numTankLines] {};
    float tankGainRoom = -1.0f, tankGainDecay = -1.0f; // what tankGain was computed from
    int tankGainStyle = -1;
    double sampleRate = 48000.0;
    double chorusPhase = 0.0, echoPhase = 0.0, reverbPhase = 0.0;
    float echoEnvelope = 0.0f, reverbEnvelope = 0.0f;
    float attack = 0.0f, release = 0.0f;
    float chorusToneCoefficient = 0.0f, echoToneCoefficient = 0.0f, echoLowCutCoefficient = 0.0f,
          reverbLowCutCoefficient = 0.0f, dampingCoefficient = 0.0f;
    LinearRamp<float> preDelay, decay, room, freeze;
    int fadeRemaining = 0, fadeLength = 480;
    int decayCountdown = 0;
    int pendingResets = 0;
    bool fadePending = false;
    bool wide = false;

    // The movement sines, stepped along with their phases: the chorus voices (per channel, eight
    // first and eight second components), the echo's two channels and the eight tank lines.
    SineBank<32> chorusSines;
    SineBank<2> echoSines;
    SineBank<numTankLines> tankSines;
    double chorusStep = 0.0;
};
