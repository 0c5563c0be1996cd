#pragma once

#include "engine/dsp/LinearRamp.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/PeakFollower.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/effects/ChainSettings.h"
#include "engine/effects/VoiceEffectChain.h"

#include <algorithm>
#include <array>
#include <cmath>

/** The kit-wide effect bus on the summed stereo output.

    In order: low cut, high cut, saturation, the voice-style chain with the styled stereo stages,
    a stereo-linked compressor, width, tremolo and trim, all behind a bypass that crossfades over
    10 ms. A bypassed bus keeps running, so its tails are still there when it comes back. */
class KitEffects
{
public:
    /** The bus's plain values for one block. */
    struct Values
    {
        VoiceEffects::Values chain {};          // the voice-style chain; its compressor rows drive the linked compressor
        ExtendedDrumEffects::Values styles {};  // the chain's styled stages
        float lowCutHz = 0.0f, highCutHz = 0.0f;
        float saturation = 0.0f, drive = 0.0f;
        float width = 0.0f, tremoloDepth = 0.0f, tremoloHz = 0.0f;
        float trimDb = 0.0f;
        bool bypass = false;
    };

    void prepare (double newSampleRate);

    /** Takes the block's values; reset snaps every ramp instead of ramping. */
    void configure (const Values& values, double bpm, bool reset) noexcept;

    /** One stereo sample in place. */
    void process (float& leftSample, float& rightSample) noexcept;

    /** process over n samples in place: a bus at rest in one loop, else the chain stage after
        stage where it allows. */
    void processSpan (float* leftSamples, float* rightSamples, int n) noexcept;

    /** Empties the chains, the follower, the tremolo phase and the filters; ramps stay. */
    void clear() noexcept;

    /** Silence has come in while the bus held nothing above the silence floor: its state is
        cleared, and silence costs only the tremolo's time until sound comes in again. */
    bool isAsleep() const noexcept { return asleep; }

    /** Moves the tremolo on through silence while asleep, as processing zeros would. */
    void skipSilence (int numSamples) noexcept;

    /** The bus's voice-style chain: the base stages of each channel and the styled stages. */
    VoiceEffects left, right;
    ExtendedDrumEffects extended;

private:
    VoiceEffectChain chain() noexcept { return { left, right, extended }; }

    /** The bus's own settings, apart from its chain, laid out to be compared bit for bit. */
    static std::array<float, 9> busRow (const Values& values) noexcept;

    /** Every ramp of the bus's own settings, const or not as the bus is. */
    template <typename Bus>
    static auto rampsOf (Bus& bus) noexcept
    {
        return std::array { &bus.saturation, &bus.drive, &bus.trim, &bus.active, &bus.compressorMix, &bus.threshold,
                            &bus.ratio, &bus.lowCutCoefficient, &bus.highCutCoefficient, &bus.lowCutOn, &bus.highCutOn,
                            &bus.width, &bus.tremoloDepth, &bus.tremoloRate };
    }

    bool anyRampMoves() const noexcept;
    bool holdsNoSound() const noexcept;
    void fallAsleep() noexcept;

    void advanceTremolo() noexcept
    {
        tremoloPhase = wrappedPhase (tremoloPhase + tremoloRate.getNextValue() / sampleRate);
    }

    /** advanceTremolo over n samples of a resting rate: the same step every sample, its quotient
        worked out once. */
    void advanceRestingTremolo (int numSamples) noexcept;

    /** Nothing ramps, the chain is idle and unstyled, and saturation, the compressor, width and
        tremolo leave the sound alone: all that the bus still does is cheap, and it is known for
        the whole block. */
    bool restsNow() const noexcept;
    void settleRest() noexcept;

    /** Every stage, ramping, waking or falling asleep. */
    void processInFull (float& leftSample, float& rightSample) noexcept;

    /** The filters and the saturation ahead of the chain, and the compressor, width, tremolo
        and trim after it, for one sample. */
    void beforeChain (float& l, float& r) noexcept;
    void afterChain (float dryLeft, float dryRight, float& l, float& r) noexcept;

    /** The low and the high cut's filter states, one of each per channel. */
    struct CutStates
    {
        float low[2] {}, high[2] {};
    };

    /** All that passing at rest moves, as values that a loop keeps in registers, and the settings
        it reads, which rest through the block. */
    struct RestState
    {
        CutStates cuts;
        VoiceEffects::IdleFollower left, right;
        float envelope;
        float chainLeft = 0.0f, chainRight = 0.0f; // the chain's last output, for the styled unit to hold
    };

    struct RestSettings
    {
        float lowCut, highCut, lowCutOn, highCutOn, trim, on, attack, release;
    };

    RestState restState() const noexcept;
    RestSettings restSettings() const noexcept;
    void keep (const RestState& state) noexcept;

    /** One sample of passAtRest, without the tremolo and the sleep check. */
    template <bool cutsAreOff>
    static void restStep (RestState& state, const RestSettings& settings, float& leftSample, float& rightSample) noexcept;

    /** The same samples as processInFull while the bus rests and is awake, with the stages that
        leave the sound alone skipped. Every ramp is at its target, and the chain runs as its
        unstyled idle path: only the states that stages coming on later start from move. */
    void passAtRest (float& leftSample, float& rightSample) noexcept;

    /** passAtRest over up to n samples: all of them, or up to and with the one where the bus
        falls asleep. Returns how many it took. */
    int passAtRestSpan (float* leftSamples, float* rightSamples, int n) noexcept;
    template <bool cutsAreOff>
    int passAtRestSpanOf (float* leftSamples, float* rightSamples, int n) noexcept;

    /** The bus's output: the processed sample through the trim, crossfaded with the dry one by
        the bypass. */
    static float trimmed (float dry, float processed, float gain, float on) noexcept
    {
        return dry + (processed * gain - dry) * on;
    }

    /** The low cut and then the high cut, each faded in by its on value, on both channels. */
    static void filter (CutStates& states, float& l, float& r, float lowCutAmount, float highCutAmount,
                        float lowCutOnNow, float highCutOnNow) noexcept;

    LinearRamp<float> saturation, drive, trim, active, compressorMix, threshold, ratio;
    float envelope = 0.0f;
    float attack = 0.0f, release = 0.0f;
    double sampleRate = 48000.0;
    double tremoloPhase = 0.0;
    bool asleep = false;
    bool resting = false; // restsNow() as the block's settings left it
    bool cutsOff = false; // resting with the low and the high cut both off
    CutStates cuts;
    LinearRamp<float> lowCutCoefficient, highCutCoefficient, lowCutOn, highCutOn, width, tremoloDepth, tremoloRate;

    // What the bus was last given: a sleeping bus handed the very same settings is left alone.
    ChainSettings givenChain;
    std::array<float, 9> givenBus {};
};
