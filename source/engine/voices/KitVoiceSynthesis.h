#pragma once

// The voices' per-sample synthesis, inline for the render loops that call it once per voice and
// sample, where a call would cost as much as its body.

#include "engine/voices/KitVoices.h"
#include "engine/voices/VoiceOscillators.h"
#include "engine/dsp/AtMost.h"
#include "engine/dsp/ConstantPowerPan.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/FastExp.h"
#include "engine/dsp/FastSine.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/Xorshift32.h"
#include "engine/voice/DrumModels.h"
#include "engine/voice/FilterResponse.h"
#include "engine/voice/SourceShaping.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace voiceSynthesis
{
constexpr double baseFrequencies[numVoices] = { 48.0, 180.0, 180.0, 180.0, 180.0, 110.0,
                                                165.0, 180.0, 220.0, 135.0, 52.0, 32.70319566257483 };

/** Where a synthesised voice's tone comes from: the wavetable oscillator, a drum model, or the
    built-in "Original" sound of its drum class. */
enum class Source { wavetable, model, kickOrTom, snare, clap, hat, perc };

/** The "Original" source of a voice's drum class. */
constexpr Source originalSource (int voice) noexcept
{
    switch (drumModels::classOf (voice))
    {
        case drumModels::DrumClass::kick:
        case drumModels::DrumClass::tom:   return Source::kickOrTom;
        case drumModels::DrumClass::snare: return Source::snare;
        case drumModels::DrumClass::clap:  return Source::clap;
        case drumModels::DrumClass::hat:   return Source::hat;
        case drumModels::DrumClass::perc:
        default:                           return Source::perc;
    }
}

/** The source a block plays on a voice. */
inline Source sourceOf (int voice, const BlockVoice& block) noexcept
{
    return block.synth ? Source::wavetable : block.model > 0 ? Source::model : originalSource (voice);
}

/** The built-in "Original" sound of each drum class, from the fundamental's sine and the noise;
    `exact` takes the clap's exponential from the library. `source` is one of the original ones. */
[[gnu::always_inline]] inline float originalTone (Source source, double phase, float noise, float& previousNoise, double age,
                                                  double frequency, double fs, bool exact) noexcept
{
    const double sine = sineOfCycles (phase);

    switch (source)
    {
        case Source::kickOrTom:
            return (float) sine;

        case Source::snare:
            return (float) (0.3 * sine + 0.7 * noise);

        case Source::clap:
        {
            // Three 12 ms bursts, then the tail.
            const double x = age < 0.036 ? -std::fmod (age, 0.012) / 0.003 : -(age - 0.036) / 0.06;
            return (float) ((0.9 * noise + 0.1 * sine) * exponential (x, exact));
        }

        case Source::hat:
        {
            static constexpr double ratios[] = { 12.0, 17.0, 23.0, 29.0, 37.0, 43.0 };
            constexpr int numPartials = (int) std::size (ratios);

            // The sines first, with no branch between them, so that they are computed side by side.
            // Unrolled whole before the vectoriser sees it, the loop would run one sine at a time.
            double partials[numPartials];
#pragma GCC unroll 1
            for (int k = 0; k < numPartials; ++k)
                partials[k] = sineOfCycles (phase * ratios[k]);

            double metal = 0.0;
            for (int k = 0; k < numPartials; ++k)
                if (ratios[k] * frequency < 0.45 * fs)
                    metal += 0.12 * partials[k];

            const float tone = (float) (0.32 * (noise - previousNoise) + 0.5 * metal);
            previousNoise = noise;
            return tone;
        }

        case Source::perc:
        case Source::wavetable:
        case Source::model:
        default:
            return (float) (sine * sineOfCycles (phase * 1.417));
    }
}

/** The "Original" sound of a voice's drum class. */
inline float originalTone (int voice, double phase, float noise, float& previousNoise, double age, double frequency, double fs,
                           bool exact) noexcept
{
    return originalTone (originalSource (voice), phase, noise, previousNoise, age, frequency, fs, exact);
}

/** What a voice's synthesis takes from the rate: the same for every sample at that rate. */
struct RateConstants
{
    double fs, period, frequencyCeiling;

    static RateConstants of (double fs) noexcept { return { fs, 1.0 / fs, 0.4 * fs }; }
};

/** A voice's choices of source and filter as the block makes them, read at every sample. */
struct BlockChoice
{
    Source tone;
    bool soft;

    Source source() const noexcept { return tone; }
    bool softFilter() const noexcept { return soft; }
};

/** The same choices fixed for a loop, so that it carries only the chosen path. */
template <Source tone, bool soft>
struct FixedChoice
{
    static constexpr Source source() noexcept { return tone; }
    static constexpr bool softFilter() noexcept { return soft; }
};

inline double clampedCutoff (double cutoff, double ceiling) noexcept
{
    return cutoff < 20.0 ? 20.0 : atMost (cutoff, ceiling);
}

/** The LFOs' sums applied to a copy of the voice's controls. */
[[gnu::always_inline]] inline void modulate (double* c, const VoiceModulation::Sums& m, double fs) noexcept
{
    c[vcTune] += 12.0 * m[VoiceModulation::pitch];
    c[vcLevel] *= juce::jlimit (0.0, 2.0, 1.0 + m[VoiceModulation::level]);
    c[vcDrive] = juce::jlimit (1.0, 8.0, c[vcDrive] + 3.0 * m[VoiceModulation::drive]);
    c[vcScan] = juce::jlimit (0.0, 1.0, c[vcScan] + m[VoiceModulation::wavetableFrame]);

    if (m[VoiceModulation::pan] != 0.0)
    {
        const double p = juce::jlimit (-1.0, 1.0, c[vcRightGain] * c[vcRightGain] - c[vcLeftGain] * c[vcLeftGain] + m[VoiceModulation::pan]);
        c[vcLeftGain] = leftPanGain (p);
        c[vcRightGain] = rightPanGain (p);
    }

    if (m[VoiceModulation::filterCutoff] != 0.0)
    {
        const double f = clampedCutoff (c[vcCutoff] * std::exp2 (4.0 * m[VoiceModulation::filterCutoff]), voiceFilter::cutoffCeiling * fs);
        c[vcCutoff] = f;
        c[vcLowpassCoefficient] = onePoleCoefficient (f, fs);
    }
}
/** The sample's controls: the voice's own without an LFO, else their copy in `scratch` with the
    LFOs' sums applied. Inlined into the per-sample loops, where a call would cost as much as its body. */
[[gnu::always_inline]] inline const double* withModulation (const double* controls, bool active,
                                                            const VoiceModulation::Sums& m, double fs, double* scratch) noexcept
{
    if (! active)
        return controls;
    std::copy (controls, controls + numVoiceControls, scratch);
    modulate (scratch, m, fs);
    return scratch;
}

/** The filter envelope's factor on the cutoff; exactly 1 without depth, with no exponential. */
inline double cutoffSweep (double depth, double envelope) noexcept
{
    return depth == 0.0 ? 1.0 : std::exp2 (4.0 * depth * envelope);
}

/** One step of the soft one-pole low-pass, whose cutoff follows the filter envelope when that
    has depth. Small enough to be inlined into the voice's loop, its common filter. */
inline float softLowpass (float x, const double* c, double envelope, float& state, double fs) noexcept
{
    double g = c[vcLowpassCoefficient];
    if (std::abs (c[vcFilterEnvelopeDepth]) >= 1e-9)
    {
        const double fc = clampedCutoff (c[vcCutoff] * cutoffSweep (c[vcFilterEnvelopeDepth], envelope), voiceFilter::onePoleCeiling * fs);
        g = onePoleCoefficient (fc, fs);
    }
    state += (float) g * (x - state);
    return state;
}

/** One step of the state-variable filter in mode 1 (low-pass), 2 (high-pass) or 3 (band-pass). */
inline float stateVariable (int mode, float x, const double* c, double envelope, double* state,
                     DrumVoice::FilterCoefficients& cache, double fs) noexcept
{
    const double fc = clampedCutoff (c[vcCutoff] * cutoffSweep (c[vcFilterEnvelopeDepth], envelope), voiceFilter::cutoffCeiling * fs);
    const double k = voiceFilter::damping (c[vcResonance]);
    if (fc != cache.cutoff || k != cache.damping)
    {
        cache.cutoff = fc;
        cache.damping = k;
        cache.g = std::tan (juce::MathConstants<double>::pi * fc / fs);
        cache.a1 = 1.0 / (cache.g * (cache.g + k) + 1.0);
    }

    const double G = cache.g;
    const double s1 = state[0], s2 = state[1];
    const double v1 = cache.a1 * (s1 + G * ((double) x - s2));
    const double v2 = s2 + G * v1;
    state[0] = 2.0 * v1 - s1;
    state[1] = 2.0 * v2 - s2;

    switch (mode)
    {
        case 1:  return (float) v2;
        case 2:  return (float) ((double) x - k * v1 - v2);
        default: return (float) v1;
    }
}
} // namespace voiceSynthesis

// Inlined into both loops that call it: a call per voice and sample costs as much as its body.
[[gnu::always_inline]] inline float KitVoices::synthesisedOutput (int v, const BlockVoice& block, const double* c) noexcept
{
    auto& voice = voices[(size_t) v];

    float out = 0.0f;
    if (voice.velocity != 0.0f)
    {
        if (voice.envelopes[DrumVoice::amplitudeEnvelope] < DrumVoice::endOfNote)
            voice.fadeOut();
        else
            out = synthesise (v, block, c);
    }

    settle (v, out);
    return out;
}

[[gnu::always_inline]] inline void KitVoices::settle (int v, float& out) noexcept
{
    auto& voice = voices[(size_t) v];
    if (voice.restart || voice.fadeRemaining > 0)
        declick (v, out, nullptr, nullptr);
    else
        voice.lastOutput = out; // all that a declick does between crossfades
}

[[gnu::always_inline]] inline float KitVoices::synthesise (int v, const BlockVoice& block, const double* c) noexcept
{
    const auto s = synthesiseToDrive (v, block, c);
    return stage (s.level, block.drive (s.input), voices[(size_t) v].velocity);
}

[[gnu::always_inline]] inline float KitVoices::stage (float level, float driven, float velocity) noexcept
{
    return level * driven * velocity * 0.23f;
}

namespace voiceSynthesis
{
/** KitVoices::settle over n samples of a voice in place: the declick a sample at a time while one
    runs; after it, only the last output is kept. */
inline void settleRun (KitVoices& voices, int v, float* out, int n) noexcept
{
    auto& voice = voices.voice (v);
    int k = 0;
    for (; k < n && (voice.restart || voice.fadeRemaining > 0); ++k)
        voices.declick (v, out[k], nullptr, nullptr);
    if (k < n)
        voice.lastOutput = out[n - 1];
}

/** A synthesised sample of the voice up to its drive, its source and filter as `choice` says. */
template <class Choice>
[[gnu::always_inline]] inline KitVoices::DriveStage toDrive (DrumVoice& voice, int v, const BlockVoice& block, const double* c,
                                                             RateConstants r, Choice choice) noexcept
{
    const double fs = r.fs;

    const double attack = voice.attackGain (c[vcAttack]);

    const double semitones = voice.pitch + c[vcTune] + c[vcPitchEnvelopeDepth] * voice.envelopes[DrumVoice::pitchEnvelope];
    const double ratio = voice.pitchRatio.follow (semitones, block.crushAhead);
    const double frequency = atMost (baseFrequencies[v] * ratio, r.frequencyCeiling);
    const double increment = frequency / fs;

    // The increment stays below one cycle, so the phase wraps at most once.
    const double q = voice.phase + increment;
    voice.phase = q < 1.0 ? q : q - std::floor (q);
    voice.cycles += increment;

    const float noise = (float) ((double) xorshift32 (voice.noiseSeed) * 4.656612873077392578125e-10 - 1.0);

    float tone;
    if (choice.source() == Source::wavetable)
    {
        const float morph = juce::jlimit (0.0f, 1.0f, (float) (c[vcSweep] * voice.envelopes[DrumVoice::sweepEnvelope] + c[vcScan]));
        const float wave = voiceOscillators::oscillator (voice.phase, increment, block.wave, morph, block.table);
        tone = saturate (wave, c[vcFold]);
    }
    else if (choice.source() == Source::model)
    {
        tone = drumModels::render (block.model, v, voice.cycles, voice.age, noise, voice.previousNoise,
                                   (float) c[vcCharacter], (float) c[vcSnap], increment,
                                   block.crushAhead ? drumModels::Maths::library : drumModels::Maths::polynomial);
        voice.previousNoise = noise;
    }
    else
    {
        tone = originalTone (choice.source(), voice.phase, noise, voice.previousNoise, voice.age, frequency, fs, block.crushAhead);
    }

    const float x = blendNoise (noise, tone, (float) c[vcNoiseMix]);
    // The common soft low-pass inline, where the state-variable filter's modes are a switch.
    const double filterEnvelope = voice.envelopes[DrumVoice::filterEnvelope];
    const float y = choice.softFilter()
                      ? softLowpass (x, c, filterEnvelope, voice.lowpassState, fs)
                      : stateVariable (block.filterMode, x, c, filterEnvelope, voice.filterState, voice.filterCache, fs);

    const KitVoices::DriveStage out { (float) (c[vcLevel] * (voice.envelopes[DrumVoice::amplitudeEnvelope] * attack)),
                                      (float) c[vcDrive] * y };

    voice.age += r.period;
    voice.envelopes[DrumVoice::amplitudeEnvelope] *= c[vcAmplitudeDecay];
    voice.envelopes[DrumVoice::pitchEnvelope] *= c[vcPitchDecay];
    voice.envelopes[DrumVoice::sweepEnvelope] *= c[vcSweepDecay];
    voice.envelopes[DrumVoice::filterEnvelope] *= c[vcFilterDecay];
    return out;
}
} // namespace voiceSynthesis

[[gnu::always_inline]] inline KitVoices::DriveStage KitVoices::synthesiseToDrive (int v, const BlockVoice& block, const double* c) noexcept
{
    return voiceSynthesis::toDrive (voices[(size_t) v], v, block, c, voiceSynthesis::RateConstants::of (rate),
                                    voiceSynthesis::BlockChoice { voiceSynthesis::sourceOf (v, block), block.filterMode == 0 });
}

inline float KitVoices::filter (int mode, float x, const double* c, double envelope, FilterChannel channel) const noexcept
{
    return mode == 0 ? voiceSynthesis::softLowpass (x, c, envelope, channel.lowpass, rate)
                     : voiceSynthesis::stateVariable (mode, x, c, envelope, channel.state, channel.coefficients, rate);
}

inline void KitVoices::declick (int v, float& left, float* right, SampleVoices::RightChannel* rightChannel) noexcept
{
    auto& voice = voices[(size_t) v];
    const int n = declickLength;

    if (voice.restart)
    {
        voice.fadeFrom = voice.lastOutput;
        bool jumps = std::abs (voice.lastOutput - left) > 1e-7f;
        if (right != nullptr)
        {
            rightChannel->fadeFrom = rightChannel->lastOutput;
            jumps = jumps || std::abs (rightChannel->lastOutput - *right) > 1e-7f;
        }
        voice.fadeRemaining = jumps ? n : 0;
        voice.restart = false;
    }

    if (voice.fadeRemaining > 0)
    {
        left = crossfade (left, voice.fadeFrom, voice.fadeRemaining, n);
        if (right != nullptr)
            *right = crossfade (*right, rightChannel->fadeFrom, voice.fadeRemaining, n);
        --voice.fadeRemaining;
    }

    voice.lastOutput = left;
    if (right != nullptr)
        rightChannel->lastOutput = *right;
}
