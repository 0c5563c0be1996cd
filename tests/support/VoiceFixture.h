#pragma once

#include "support/EngineFixture.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

/** A prepared processor whose output shows single voices undistorted: the master gain is 1 and the
    kit bus is bypassed, so a voice panned hard left (or right) leaves the engine as tanh of its own
    output on that channel, and atanh gives that output back.

    The helpers undo the rest of a synthesized voice's output stage (level, velocity, the fixed
    headroom of 0.23, the linear attack, the decay and tanh of the drive) to recover what its filter
    produced, and undo a soft low-pass to recover what went into it. */
class VoiceFixture : public EngineFixture
{
protected:
    using Fields = std::initializer_list<std::pair<const char*, float>>;

    void SetUp() override;

    /** Writes sound or LFO fields of a voice ("pan", "mod1Target", ...). */
    void setVoice (int voice, Fields fields);

    /** A plain "Original" voice on the left channel: no pitch envelope, the shortest attack, the
        longest decay, the soft low-pass wide open, drive 1. */
    void plainVoice (int voice, Fields overrides = {});

    /** The parameter's value as the engine reads it (a write may not round-trip exactly). */
    float raw (int voice, const char* field) const;

    /** Prepares again so that every smoothed control and LFO depth sits on its target. */
    void settle (double rate = 48000.0) { prepare (rate); }

    void hit (int voice, float velocity = 1.0f, float pitch = 0.0f, float gate = 1.0f)
    {
        radir->trigger (voice, velocity, pitch, gate);
    }

    /** Prepares again at the present rate, hits a voice and renders the first samples of the hit. */
    Render hitFresh (int count, int voice, float velocity = 1.0f, float pitch = 0.0f, float gate = 1.0f)
    {
        settle (sampleRate);
        hit (voice, velocity, pitch, gate);
        return render (count);
    }

    /** The voice outputs that reached the left (or right) channel, undoing the master's tanh. */
    static std::vector<double> leftSum (const Render& render);
    static std::vector<double> rightSum (const Render& render);

    /** Level · velocity · 0.23 · attack · decay of each rendered sample after a hit. */
    std::vector<double> amplitudeAfterHit (int voice, int count, float velocity = 1.0f, float gate = 1.0f) const;

    /** The filter output behind each sample of a voice's output; NaN where the amplitude is 0. */
    static std::vector<double> filterOutput (const std::vector<double>& voiceOutput,
                                             const std::vector<double>& amplitude, double drive);

    /** The input of a soft low-pass with coefficient g, from its output; NaN where unknown. */
    static std::vector<double> onePoleInput (const std::vector<double>& output, float g);

    /** The soft low-pass coefficient of a cutoff. */
    float onePoleCoefficient (double cutoff) const;

    /** The noise values a voice draws from a generator state, one per synthesized sample. */
    static std::vector<float> noiseFrom (uint32_t seed, int count);
};

/** Amplitude of the sinusoid of a given frequency (cycles per sample) in a signal, fitted by least
    squares over the samples [first, first + count). */
double sineAmplitude (const std::vector<double>& signal, int first, int count, double increment);
