#include "engine/RadirBlockVoice.h"
#include "engine/SpanLength.h"
#include "engine/dsp/AtMost.h"
#include "engine/dsp/ConstantPowerPan.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/FastExp.h"
#include "engine/dsp/FastSine.h"
#include "engine/dsp/FastTanh.h"
#include "engine/dsp/OnePole.h"

#include "engine/voice/DrumModels.h"
#include "engine/voice/FilterResponse.h"
#include "engine/voice/SourceShaping.h"
#include "engine/dsp/Xorshift32.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double baseFrequencies[numVoices] = { 48.0, 180.0, 180.0, 180.0, 180.0, 110.0,
                                                165.0, 180.0, 220.0, 135.0, 52.0, 32.70319566257483 };

/** The built-in "Original" sound of each drum class, from the fundamental's sine and the noise;
    `exact` takes the clap's exponential from the library. */
float originalTone (int voice, double phase, float noise, float& previousNoise, double age, double frequency, double fs,
                    bool exact) noexcept
{
    const double sine = sineOfCycles (phase);

    switch (drumModels::classOf (voice))
    {
        case drumModels::DrumClass::kick:
        case drumModels::DrumClass::tom:
            return (float) sine;

        case drumModels::DrumClass::snare:
            return (float) (0.3 * sine + 0.7 * noise);

        case drumModels::DrumClass::clap:
        {
            // Three 12 ms bursts, then the tail.
            const double x = age < 0.036 ? -std::fmod (age, 0.012) / 0.003 : -(age - 0.036) / 0.06;
            return (float) ((0.9 * noise + 0.1 * sine) * exponential (x, exact));
        }

        case drumModels::DrumClass::hat:
        {
            static constexpr double ratios[] = { 12.0, 17.0, 23.0, 29.0, 37.0, 43.0 };
            constexpr int numPartials = (int) std::size (ratios);

            // The sines first, with no branch between them, so that they are computed side by side.
            double partials[numPartials];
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

        case drumModels::DrumClass::perc:
        default:
            return (float) (sine * sineOfCycles (phase * 1.417));
    }
}

double clampedCutoff (double cutoff, double ceiling) noexcept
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
double cutoffSweep (double depth, double envelope) noexcept
{
    return depth == 0.0 ? 1.0 : std::exp2 (4.0 * depth * envelope);
}

/** One step of the soft one-pole low-pass, whose cutoff follows the filter envelope when that
    has depth. Small enough to be inlined into the voice's loop, its common filter. */
float softLowpass (float x, const double* c, double envelope, float& state, double fs) noexcept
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
float stateVariable (int mode, float x, const double* c, double envelope, double* state,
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
} // namespace

// Inlined into both loops that call it: a call per voice and sample costs as much as its body.
[[gnu::always_inline]] inline float Radir::synthesisedOutput (int v, const BlockVoice& block, const double* c) noexcept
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

[[gnu::always_inline]] inline void Radir::settle (int v, float& out) noexcept
{
    auto& voice = voices[(size_t) v];
    if (voice.restart || voice.fadeRemaining > 0)
        declick (v, out, nullptr);
    else
        voice.lastOutput = out; // all that a declick does between crossfades
}

int Radir::renderSoundingRun (int v, const BlockVoice& block, const double* c, const VoiceMixGains& gains,
                              float* mixLeft, float* mixRight, int numSamples) noexcept
{
    auto& voice = voices[(size_t) v];
    auto chain = voiceChain (v);
    constexpr int batch = 128;
    float levels[batch], inputs[batch], shaped[batch];

    int done = 0;
    while (done < numSamples && voice.velocity != 0.0f)
    {
        // Synthesis never reads what the declick and the chain change, so that it may run ahead
        // of them until the note ends; the end's fade-out is left to the per-sample loop.
        const int limit = std::min (batch, numSamples - done);
        int n = 0;
        for (; n < limit && ! (voice.envelopes[DrumVoice::amplitudeEnvelope] < DrumVoice::endOfNote); ++n)
        {
            const auto s = synthesiseToDrive (v, block, c);
            levels[n] = s.level;
            inputs[n] = s.input;
        }

        fastTanhSpan (inputs, shaped, n);

        for (int k = 0; k < n; ++k)
        {
            float out = stage (levels[k], shaped[k], voice.velocity);
            settle (v, out);
            out = chain.processMono (out);
            gains.add (out, out, mixLeft[done + k], mixRight[done + k]);
        }

        done += n;
        if (n < limit)
            break;
    }
    return done;
}

void Radir::renderVoiceSpan (int v, BlockVoice& block, float* mixLeft, float* mixRight, int numSamples) noexcept
{
    const auto& voice = voices[(size_t) v];
    if (block.asleep)
    {
        // A hit, or a choke, restarts the voice; until then nothing about it changes.
        if (voice.velocity == 0.0f && ! voice.restart)
            return;
        block.asleep = false;
    }

    if (block.sampleMode || modulation[(size_t) v].active || ! block.effectsAtRest)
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
    auto& controls = voiceControls[v];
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
        const float out = chain.processMono (synthesisedOutput (v, block, c));
        (controlsRest ? gains : VoiceMixGains::of (c)).add (out, out, mixLeft[i], mixRight[i]);
    }
}

void Radir::renderVoice (int v, const BlockVoice& block, float& left, float& right) noexcept
{
    auto& voice = voices[(size_t) v];
    auto& mod = modulation[(size_t) v];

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
    const double* c = withModulation (voiceControls[v].next(), mod.active, m, sampleRate, scratch);

    if (block.sampleMode)
    {
        renderSample (v, block.sample, c, left, right);
        return;
    }

    const float out = synthesisedOutput (v, block, c);
    float l = out, r = out;
    if (block.effectsAtRest)
        l = r = voiceChain (v).processMono (out);
    else
        processVoiceEffects (v, l, r);
    mixVoiceOutput (c, l, r, left, right);
}

void Radir::renderStyledVoiceSpan (int v, const BlockVoice& block, float* mixLeft, float* mixRight, int numSamples) noexcept
{
    // As renderVoice, with the chain run over the span once the voice has made it: synthesis
    // reads nothing that the chain writes. A chain that is not idle keeps the voice from ever
    // counting as silent, so no sample skips it.
    auto& mod = modulation[(size_t) v];
    auto& controls = voiceControls[v];
    float left[longestSpan], right[longestSpan];
    VoiceMixGains gains[longestSpan];

    for (int from = 0; from < numSamples; from += longestSpan)
    {
        const int n = std::min (longestSpan, numSamples - from);
        for (int i = 0; i < n; ++i)
        {
            const double* c = controls.next();
            VoiceModulation::Sums m {};
            double scratch[numVoiceControls];
            if (mod.active)
            {
                mod.advance (m);
                c = withModulation (c, true, m, sampleRate, scratch);
            }
            left[i] = right[i] = synthesisedOutput (v, block, c);
            gains[i] = VoiceMixGains::of (c);
        }

        voiceChain (v).processStereoSpan (left, right, n);
        for (int i = 0; i < n; ++i)
            gains[i].add (left[i], right[i], mixLeft[from + i], mixRight[from + i]);
    }
}

bool Radir::voiceIsSilent (int v, const BlockVoice& block) const noexcept
{
    const auto& voice = voices[(size_t) v];
    return voice.velocity == 0.0f && voice.lastOutput == 0.0f && ! voice.restart && voice.fadeRemaining == 0
        && ! block.ramping && voiceEffectsIdle (v, false)
        && (! block.sampleMode || (sampling.right (v).lastOutput == 0.0f && voiceEffectsIdle (v, true)));
}

void Radir::declick (int v, float& left, float* right) noexcept
{
    auto& voice = voices[(size_t) v];
    auto& rightState = sampling.right (v);
    const int n = declickSamples;

    if (voice.restart)
    {
        voice.fadeFrom = voice.lastOutput;
        bool jumps = std::abs (voice.lastOutput - left) > 1e-7f;
        if (right != nullptr)
        {
            rightState.fadeFrom = rightState.lastOutput;
            jumps = jumps || std::abs (rightState.lastOutput - *right) > 1e-7f;
        }
        voice.fadeRemaining = jumps ? n : 0;
        voice.restart = false;
    }

    if (voice.fadeRemaining > 0)
    {
        left = crossfade (left, voice.fadeFrom, voice.fadeRemaining, n);
        if (right != nullptr)
            *right = crossfade (*right, rightState.fadeFrom, voice.fadeRemaining, n);
        --voice.fadeRemaining;
    }

    voice.lastOutput = left;
    if (right != nullptr)
        rightState.lastOutput = *right;
}

[[gnu::always_inline]] inline float Radir::synthesise (int v, const BlockVoice& block, const double* c) noexcept
{
    const auto s = synthesiseToDrive (v, block, c);
    return stage (s.level, block.drive (s.input), voices[(size_t) v].velocity);
}

[[gnu::always_inline]] inline float Radir::stage (float level, float driven, float velocity) noexcept
{
    return level * driven * velocity * 0.23f;
}

[[gnu::always_inline]] inline Radir::DriveStage Radir::synthesiseToDrive (int v, const BlockVoice& block, const double* c) noexcept
{
    auto& voice = voices[(size_t) v];
    const double fs = sampleRate;

    const double attack = voice.attackGain (c[vcAttack]);

    const double semitones = voice.pitch + c[vcTune] + c[vcPitchEnvelopeDepth] * voice.envelopes[DrumVoice::pitchEnvelope];
    const double ratio = voice.pitchRatio.follow (semitones, block.crushAhead);
    const double frequency = atMost (baseFrequencies[v] * ratio, 0.4 * fs);
    const double increment = frequency / fs;

    // The increment stays below one cycle, so the phase wraps at most once.
    const double q = voice.phase + increment;
    voice.phase = q < 1.0 ? q : q - std::floor (q);
    voice.cycles += increment;

    const float noise = (float) ((double) xorshift32 (voice.noiseSeed) * 4.656612873077392578125e-10 - 1.0);

    float tone;
    if (block.synth)
    {
        const float morph = juce::jlimit (0.0f, 1.0f, (float) (c[vcSweep] * voice.envelopes[DrumVoice::sweepEnvelope] + c[vcScan]));
        const float wave = oscillator (voice.phase, increment, block.wave, morph, block.table);
        tone = saturate (wave, c[vcFold]);
    }
    else if (block.model > 0)
    {
        tone = drumModels::render (block.model, v, voice.cycles, voice.age, noise, voice.previousNoise,
                                   (float) c[vcCharacter], (float) c[vcSnap], increment,
                                   block.crushAhead ? drumModels::Maths::library : drumModels::Maths::polynomial);
        voice.previousNoise = noise;
    }
    else
    {
        tone = originalTone (v, voice.phase, noise, voice.previousNoise, voice.age, frequency, fs, block.crushAhead);
    }

    const float x = blendNoise (noise, tone, (float) c[vcNoiseMix]);
    // The common soft low-pass inline, where the choice of filter is a call.
    const double filterEnvelope = voice.envelopes[DrumVoice::filterEnvelope];
    const float y = block.filterMode == 0
                      ? softLowpass (x, c, filterEnvelope, voice.lowpassState, fs)
                      : filter (block.filterMode, x, c, filterEnvelope, { voice.lowpassState, voice.filterState, voice.filterCache });

    const DriveStage out { (float) (c[vcLevel] * (voice.envelopes[DrumVoice::amplitudeEnvelope] * attack)),
                           (float) c[vcDrive] * y };

    voice.age += 1.0 / fs;
    voice.envelopes[DrumVoice::amplitudeEnvelope] *= c[vcAmplitudeDecay];
    voice.envelopes[DrumVoice::pitchEnvelope] *= c[vcPitchDecay];
    voice.envelopes[DrumVoice::sweepEnvelope] *= c[vcSweepDecay];
    voice.envelopes[DrumVoice::filterEnvelope] *= c[vcFilterDecay];
    return out;
}

float Radir::filter (int mode, float x, const double* c, double envelope, FilterChannel channel) noexcept
{
    return mode == 0 ? softLowpass (x, c, envelope, channel.lowpass, sampleRate)
                     : stateVariable (mode, x, c, envelope, channel.state, channel.coefficients, sampleRate);
}
