#pragma once

#include "engine/ChangeCount.h"
#include "engine/MachineSize.h"
#include "engine/RawValues.h"
#include "engine/effects/ChainSettings.h"
#include "engine/effects/KitEffects.h"
#include "engine/effects/VoiceEffectChain.h"

#include <array>

/** Every effect of the kit: each voice's chain (the base stages of its left and its right channel
    and its styled stereo unit) and the kit bus on the summed output. It reads the effect
    parameters once per block from raw values that the processor set up. Audio thread only
    (prepare while no block runs). */
class EffectChains
{
public:
    /** Where the effect parameters are read. The values behind the pointers are filled in and
        outlive the chains; only their addresses are needed at construction. */
    struct Sources
    {
        const RawValue (*voices)[VoiceEffects::numSpecs];        // numVoices rows, VoiceEffects::specs order
        const RawValue (*styles)[ExtendedDrumEffects::numSpecs]; // numVoices + 1 rows, the last the kit bus's
        const RawValue (*kit)[VoiceEffects::numSpecs];           // the kit bus's voice-style chain
        const RawValue* lowCutHz;
        const RawValue* highCutHz;
        const RawValue* saturation;
        const RawValue* drive;
        const RawValue* width;
        const RawValue* tremoloDepth;
        const RawValue* tremoloHz;
        const RawValue* trimDb;
        const RawValue* bypass;
        const ChangeCount* changes; // numVoices + 1: each voice's effects and styles, the last the kit bus's
    };

    explicit EffectChains (const Sources& parameterSources) noexcept : sources (parameterSources) {}

    /** Sizes every chain and the bus for the rate (allocates), then configures them with reset at
        the tempo. */
    void prepare (double sampleRate, double bpm);

    /** The engine reset: every stage of every chain and of the bus empty; values and ramps stay. */
    void reset() noexcept;

    /** Gives the voices' chains and the bus their values, read again only for a row whose
        parameters changed since they were last read; reset snaps every ramp instead of ramping. */
    void configure (double bpm, bool reset) noexcept;

    /** The voice's effect units as one chain. */
    VoiceEffectChain chain (int voice) noexcept
    {
        return { left[(size_t) voice], right[(size_t) voice], styled[(size_t) voice] };
    }

    /** True when the voice's left (or right) chain is at rest, so a silent voice may be skipped. */
    bool idle (int voice, bool rightChain) const noexcept { return (rightChain ? right : left)[(size_t) voice].isIdle(); }

    /** The voice's left chain, which a silent voice still feeds, has fallen asleep. */
    bool leftAsleep (int voice) const noexcept { return left[(size_t) voice].isAsleep(); }

    /** A crusher in the voice's chain or on the kit bus rounds to its steps this block. */
    bool crushAhead (int voice) const noexcept
    {
        return left[(size_t) voice].crushes() || right[(size_t) voice].crushes() || bus.left.crushes()
            || bus.right.crushes();
    }

    /** What a skipped voice still owes its effects: a zero into the left chain, whose level
        follower keeps moving. */
    void feedSilence (int voice) noexcept { left[(size_t) voice].feedSilence(); }

    /** One sample of a voice through its effects, in place. A voice in sample mode always runs
        stereo through its chain; a synthesised voice (called with left = right) only while a
        style or a style crossfade asks for it, and otherwise mono through its left chain. */
    void processVoice (int voice, bool sampleMode, float& leftSample, float& rightSample) noexcept
    {
        auto voiceChain = chain (voice);
        if (sampleMode || voiceChain.isStyled())
            voiceChain.processStereo (leftSample, rightSample);
        else
            leftSample = rightSample = voiceChain.processMono (leftSample);
    }

    KitEffects& kitBus() noexcept { return bus; }
    const KitEffects& kitBus() const noexcept { return bus; }
    const VoiceEffects& voiceEffects (int voice) const noexcept { return left[(size_t) voice]; }
    const ExtendedDrumEffects& styledEffects (int voice) const noexcept { return styled[(size_t) voice]; }

private:
    Sources sources;
    std::array<VoiceEffects, numVoices> left {};
    std::array<VoiceEffects, numVoices> right {};
    std::array<ExtendedDrumEffects, numVoices> styled {};
    std::array<ChainSettings, numVoices> settings {};
    KitEffects bus;
    KitEffects::Values busSettings {};
    ChangeCount::Seen seen[numVoices + 1] {}; // the last the kit bus's
};
