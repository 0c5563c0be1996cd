#include "engine/RadirBlockVoice.h"
#include "engine/dsp/WideVectors.h"
#include "engine/voices/KitVoiceSynthesis.h"

#include <algorithm>

// The sounding run of a resting synthesised voice, in a file of its own: its loops, one for each
// source and filter and each in two builds, would otherwise crowd out the inlining of the
// per-sample synthesis in the other span paths.

namespace
{
/** The sounding run of one voice with its source and filter fixed: see Radir::renderSoundingRun. */
template <class Choice>
[[gnu::always_inline]] inline int soundingRunBody (KitVoices& voices, VoiceEffectChain chain, int v, const BlockVoice& block, const double* controls,
                 const VoiceMixGains& gains, float* mixLeft, float* mixRight, int numSamples) noexcept
{
    auto& voice = voices.voice (v);
    const auto rate = voiceSynthesis::RateConstants::of (voices.sampleRate());
    constexpr int batch = 128;
    float levels[batch], inputs[batch], shaped[batch];

    // The controls rest through the run: a copy of its own lets the loop keep them in registers,
    // where the voice's stores could otherwise change them.
    double c[numVoiceControls];
    std::copy (controls, controls + numVoiceControls, c);

    int done = 0;
    while (done < numSamples && voice.velocity != 0.0f)
    {
        // Synthesis never reads what the declick and the chain change, so that it may run ahead
        // of them until the note ends; the end's fade-out is left to the per-sample loop.
        // A copy of the voice, as of the controls, lets the loop keep its state in registers.
        const int limit = std::min (batch, numSamples - done);
        auto running = voice;
        int n = 0;
        for (; n < limit && ! (running.envelopes[DrumVoice::amplitudeEnvelope] < DrumVoice::endOfNote); ++n)
        {
            const auto s = voiceSynthesis::toDrive (running, v, block, c, rate, Choice {});
            levels[n] = s.level;
            inputs[n] = s.input;
        }
        voice = running;

        fastTanhSpan (inputs, shaped, n);

        const float velocity = voice.velocity;
        for (int k = 0; k < n; ++k)
            shaped[k] = KitVoices::stage (levels[k], shaped[k], velocity);

        // The declick, the resting chain and the mix each over the batch: each keeps its own
        // state, and every sample meets them in the same order.
        voiceSynthesis::settleRun (voices, v, shaped, n);
        chain.processMonoAtRest (shaped, n);
        for (int k = 0; k < n; ++k)
            gains.add (shaped[k], shaped[k], mixLeft[done + k], mixRight[done + k]);

        done += n;
        if (n < limit)
            break;
    }
    return done;
}

template <class Choice>
int soundingRun (KitVoices& voices, VoiceEffectChain chain, int v, const BlockVoice& block, const double* c,
                 const VoiceMixGains& gains, float* mixLeft, float* mixRight, int numSamples) noexcept
{
    return soundingRunBody<Choice> (voices, chain, v, block, c, gains, mixLeft, mixRight, numSamples);
}

#if ZURE_WIDE_VECTORS
/** The same run built for the processor's 256-bit vectors (see WideVectors.h). */
template <class Choice>
[[gnu::target ("avx2")]] int soundingRunWide (KitVoices& voices, VoiceEffectChain chain, int v, const BlockVoice& block,
                                              const double* c, const VoiceMixGains& gains, float* mixLeft,
                                              float* mixRight, int numSamples) noexcept
{
    return soundingRunBody<Choice> (voices, chain, v, block, c, gains, mixLeft, mixRight, numSamples);
}
#endif

template <voiceSynthesis::Source source>
int soundingRunOf (KitVoices& voices, VoiceEffectChain chain, int v, const BlockVoice& block, const double* c,
                   const VoiceMixGains& gains, float* mixLeft, float* mixRight, int numSamples) noexcept
{
    auto run = [&] (auto choice) {
        using Choice = decltype (choice);
#if ZURE_WIDE_VECTORS
        if (wideVectorsAvailable())
            return soundingRunWide<Choice> (voices, chain, v, block, c, gains, mixLeft, mixRight, numSamples);
#endif
        return soundingRun<Choice> (voices, chain, v, block, c, gains, mixLeft, mixRight, numSamples);
    };
    if (block.filterMode == 0)
        return run (voiceSynthesis::FixedChoice<source, true> {});
    return run (voiceSynthesis::FixedChoice<source, false> {});
}
} // namespace

int Radir::renderSoundingRun (int v, const BlockVoice& block, const double* c, const VoiceMixGains& gains,
                              float* mixLeft, float* mixRight, int numSamples) noexcept
{
    // Source and filter stay as the block chose them: each pair has a loop of its own.
    using voiceSynthesis::Source;
    auto run = [&] (auto loop) { return loop (drumVoices, voiceChain (v), v, block, c, gains, mixLeft, mixRight, numSamples); };
    switch (voiceSynthesis::sourceOf (v, block))
    {
        case Source::wavetable: return run (soundingRunOf<Source::wavetable>);
        case Source::model:     return run (soundingRunOf<Source::model>);
        case Source::kickOrTom: return run (soundingRunOf<Source::kickOrTom>);
        case Source::snare:     return run (soundingRunOf<Source::snare>);
        case Source::clap:      return run (soundingRunOf<Source::clap>);
        case Source::hat:       return run (soundingRunOf<Source::hat>);
        case Source::perc:
        default:                return run (soundingRunOf<Source::perc>);
    }
}

