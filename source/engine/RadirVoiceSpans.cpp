#include "engine/RadirBlockVoice.h"
#include "engine/SpanLength.h"
#include "engine/dsp/LibraryTanhSpan.h"
#include "engine/voices/KitVoiceSynthesis.h"

#include <algorithm>

// Between two samples where control acts, nothing outside a voice changes it: each voice renders
// the whole span in its own loop, adding into the mix in voice order, so that every output sample
// is the same sum in the same order as one voice after another per sample would make it. The
// master stage then runs over the mix.

void Radir::renderSpan (BlockVoice* blockVoices, float* outLeft, float* outRight, int numSamples, float clickLevel) noexcept
{
    for (int from = 0; from < numSamples; from += longestSpan)
    {
        const int n = std::min (longestSpan, numSamples - from);
        float left[longestSpan], right[longestSpan];
        std::fill_n (left, n, 0.0f);
        std::fill_n (right, n, 0.0f);

        for (int v = 0; v < numVoices; ++v)
            renderVoiceSpan (v, blockVoices[v], left, right, n);

        renderMasterSpan (left, right, n, clickLevel, outLeft + from, outRight != nullptr ? outRight + from : nullptr);
    }
}

void Radir::renderMasterSpan (float* mixLeft, float* mixRight, int numSamples, float clickLevel,
                              float* outLeft, float* outRight) noexcept
{
    master.render (
        mixLeft, mixRight, numSamples, clickLevel,
        [this] (float* left, float* right, int n) { effects.kitBus().processSpan (left, right, n); },
        [this] (float& left, float& right) { addPreview (left, right); }, outLeft, outRight);
}

void Radir::renderVoiceSpan (int v, BlockVoice& block, float* mixLeft, float* mixRight, int numSamples) noexcept
{
    const auto& voice = drumVoices.voice (v);
    if (block.asleep)
    {
        // A hit, or a choke, restarts the voice; until then nothing about it changes.
        if (voice.velocity == 0.0f && ! voice.restart)
            return;
        block.asleep = false;
    }

    if (block.sampleMode || drumVoices.modulation (v).active || ! block.effectsAtRest)
    {
        if (! block.sampleMode && ! voiceEffectsIdle (v, false) && voiceChain (v).spansStereo())
        {
            renderStyledVoiceSpan (v, block, mixLeft, mixRight, numSamples);
            return;
        }
        for (int i = 0; i < numSamples; ++i)
            renderVoice (v, block, mixLeft[i], mixRight[i]);
        return;
    }

    // The common voice: synthesised, no LFO, its chain at rest. Its controls change only while
    // they ramp, so that resting ones give the same gains to the whole span.
    auto chain = voiceChain (v);
    auto& controls = drumVoices.controls (v);
    const bool controlsRest = controls.rests();
    const double* c = controlsRest ? controls.next() : nullptr;
    const auto gains = controlsRest ? VoiceMixGains::of (c) : VoiceMixGains {};

    // Without a crusher ahead, the drive's tanh of a sounding stretch runs as one vector loop.
    const int sounded = controlsRest && ! block.crushAhead
                          ? renderSoundingRun (v, block, c, gains, mixLeft, mixRight, numSamples) : 0;

    for (int i = sounded; i < numSamples; ++i)
    {
        if (voice.velocity == 0.0f && voiceIsSilent (v, block))
        {
            // Only control starts it again: until then its follower falls, and then it sleeps.
            for (; i < numSamples && ! chain.left.isAsleep(); ++i)
                chain.left.feedSilence();
            return;
        }

        if (! controlsRest)
            c = controls.next();
        const float out = chain.processMono (drumVoices.synthesisedOutput (v, block, c));
        (controlsRest ? gains : VoiceMixGains::of (c)).add (out, out, mixLeft[i], mixRight[i]);
    }
}

void Radir::renderVoice (int v, const BlockVoice& block, float& left, float& right) noexcept
{
    auto& voice = drumVoices.voice (v);
    auto& mod = drumVoices.modulation (v);

    VoiceModulation::Sums m {};
    if (mod.active)
        mod.advance (m);

    if (voice.velocity == 0.0f && voiceIsSilent (v, block))
    {
        if (! effects.leftAsleep (v))
            feedIdleVoiceEffects (v);
        return;
    }

    double scratch[numVoiceControls];
    const double* c = voiceSynthesis::withModulation (drumVoices.controls (v).next(), mod.active, m, drumVoices.sampleRate(), scratch);

    if (block.sampleMode)
    {
        renderSample (v, block.sample, c, left, right);
        return;
    }

    const float out = drumVoices.synthesisedOutput (v, block, c);
    float l = out, r = out;
    if (block.effectsAtRest)
        l = r = voiceChain (v).processMono (out);
    else
        processVoiceEffects (v, l, r);
    mixVoiceOutput (c, l, r, left, right);
}

namespace
{
/** A styled voice's synthesis over a stretch, its source and filter fixed: each sample's controls
    (with the LFOs' sums) and mix gains, and its output after the declick. The drive's tanh of the
    sounding samples runs as one vector loop: synthesis reads nothing that the declick writes, so
    it may run ahead of it until the note ends, where the per-sample order takes over again. */
template <class Choice>
void styledSynthesis (KitVoices& voices, int v, const BlockVoice& block, float* out, VoiceMixGains* gains,
                      int n) noexcept
{
    auto& voice = voices.voice (v);
    auto& mod = voices.modulation (v);
    auto& controls = voices.controls (v);
    const double fs = voices.sampleRate();
    const auto rate = voiceSynthesis::RateConstants::of (fs);
    float levels[longestSpan], inputs[longestSpan];

    // Until the note ends each sample synthesises; from then on the note is faded out or silent,
    // and only the controls and the LFOs move on.
    int sounding = 0;
    for (int i = 0; i < n; ++i)
    {
        const double* c = controls.next();
        VoiceModulation::Sums m {};
        double scratch[numVoiceControls];
        if (mod.active)
        {
            mod.advance (m);
            c = voiceSynthesis::withModulation (c, true, m, fs, scratch);
        }
        gains[i] = VoiceMixGains::of (c);

        if (sounding == i && voice.velocity != 0.0f
            && ! (voice.envelopes[DrumVoice::amplitudeEnvelope] < DrumVoice::endOfNote))
        {
            const auto s = voiceSynthesis::toDrive (voice, v, block, c, rate, Choice {});
            levels[i] = s.level;
            inputs[i] = s.input;
            ++sounding;
        }
    }

    if (block.crushAhead)
        libraryTanhSpan (inputs, out, sounding);
    else
        fastTanhSpan (inputs, out, sounding);

    const float velocity = voice.velocity;
    for (int i = 0; i < sounding; ++i)
    {
        out[i] = KitVoices::stage (levels[i], out[i], velocity);
        voices.settle (v, out[i]);
    }

    for (int i = sounding; i < n; ++i)
    {
        if (voice.velocity != 0.0f)
            voice.fadeOut();
        out[i] = 0.0f;
        voices.settle (v, out[i]);
    }
}

template <voiceSynthesis::Source source>
void styledSynthesisOf (KitVoices& voices, int v, const BlockVoice& block, float* out, VoiceMixGains* gains, int n) noexcept
{
    if (block.filterMode == 0)
        styledSynthesis<voiceSynthesis::FixedChoice<source, true>> (voices, v, block, out, gains, n);
    else
        styledSynthesis<voiceSynthesis::FixedChoice<source, false>> (voices, v, block, out, gains, n);
}
} // namespace

void Radir::renderStyledVoiceSpan (int v, const BlockVoice& block, float* mixLeft, float* mixRight, int numSamples) noexcept
{
    // As renderVoice, with the chain run over the span once the voice has made it: synthesis
    // reads nothing that the chain writes. A chain that is not idle keeps the voice from ever
    // counting as silent, so no sample skips it. Source and filter stay as the block chose them.
    using voiceSynthesis::Source;
    auto synthesis = styledSynthesisOf<Source::perc>;
    switch (voiceSynthesis::sourceOf (v, block))
    {
        case Source::wavetable: synthesis = styledSynthesisOf<Source::wavetable>; break;
        case Source::model:     synthesis = styledSynthesisOf<Source::model>; break;
        case Source::kickOrTom: synthesis = styledSynthesisOf<Source::kickOrTom>; break;
        case Source::snare:     synthesis = styledSynthesisOf<Source::snare>; break;
        case Source::clap:      synthesis = styledSynthesisOf<Source::clap>; break;
        case Source::hat:       synthesis = styledSynthesisOf<Source::hat>; break;
        case Source::perc:
        default:                break;
    }

    float left[longestSpan], right[longestSpan];
    VoiceMixGains gains[longestSpan];
    for (int from = 0; from < numSamples; from += longestSpan)
    {
        const int n = std::min (longestSpan, numSamples - from);
        synthesis (drumVoices, v, block, left, gains, n);
        std::copy (left, left + n, right);

        voiceChain (v).processStereoSpan (left, right, n);
        for (int i = 0; i < n; ++i)
            gains[i].add (left[i], right[i], mixLeft[from + i], mixRight[from + i]);
    }
}

bool Radir::voiceIsSilent (int v, const BlockVoice& block) const noexcept
{
    const auto& voice = drumVoices.voice (v);
    return voice.velocity == 0.0f && voice.lastOutput == 0.0f && ! voice.restart && voice.fadeRemaining == 0
        && ! block.ramping && voiceEffectsIdle (v, false)
        && (! block.sampleMode || (sampling.right (v).lastOutput == 0.0f && voiceEffectsIdle (v, true)));
}
