#pragma once

#include "engine/dsp/DelayBank.h"
#include "engine/dsp/Diffuser.h"
#include "engine/dsp/LinearRamp.h"
#include "engine/dsp/SineBank.h"
#include "engine/dsp/WideVectors.h"
#include "engine/effects/VoiceEffects.h"

#include <array>

/** The styled stereo reverb that replaces a voice's base reverb stage: a low-cut input through a
    pre-delay and three diffusers per channel into a tank of eight moving lines, each damped,
    low-cut and fed back through a mixing matrix; it ducks under the input and can freeze its
    tail. Style 1 spreads the lines less with the room and moves them less. prepare allocates;
    nothing else does. */
class TankReverb
{
public:
    static constexpr int numTankLines = 8;

    /** The reverb's values; the mix comes with the base values of each span. */
    struct Settings
    {
        float preDelay = 0.0f;    // seconds
        float decay = 0.0f;       // seconds to fall by 60 dB
        float lowCut = 0.0f;      // Hz
        float duck = 0.0f;
        float width = 0.0f;
        float motion = 0.0f;
        float freeze = 0.0f;      // 0 free .. 1 frozen
        float room = 0.0f;        // the base chain's room and damping
        float damping = 0.0f;
    };

    TankReverb() noexcept;

    /** Sizes the lines for the rate, sets the ramps' length and empties the reverb. Configure
        before the first span. */
    void prepare (double newSampleRate);

    /** Empties the reverb and takes the new style. */
    void setStyle (int newStyle) noexcept;
    int style() const noexcept { return currentStyle; }

    /** Takes the block's values; pre-delay, decay, room and freeze ramp to them unless snap. */
    void configure (const Settings& newSettings, bool snap) noexcept;

    /** Empties every line, diffuser, filter, phase and follower; the ramps stay. */
    void clear() noexcept;

    /** The reverb over n samples in place, with base values that hold for all of them. */
    void processPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
#if ZURE_WIDE_VECTORS
    /** The same on the processor's 256-bit vectors, to the same bits. */
    [[gnu::target ("avx2")]] void processWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
#else
    void processWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept { processPlain (left, right, n, base); }
#endif

    /** Feedback gain of a tank line, as last refreshed. */
    float tankGainOf (int line) const noexcept { return tankGain[line]; }

private:
    template <bool wideVectors>
    void span (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept;
    void updateTankGains (float roomSize, float decaySeconds) noexcept;

    /** The tank's delays scale by tankSize (room, tankSpread()): the second style spreads them
        less with the room than the others. */
    double tankSpread() const noexcept { return currentStyle == 1 ? 1.5 : 2.5; }
    static double tankSize (float roomSize, double spread) noexcept { return roomSize * spread + 0.55; }

    Settings settings;
    int currentStyle = 0;
    double sampleRate = 48000.0;
    float lowCutCoefficient = 0.0f, dampingCoefficient = 0.0f;
    float attack = 0.0f, release = 0.0f;
    DelayBank<2> preDelayLines; // each channel's line, written together and read side by side
    Diffuser diffusers[2][3];
    DelayBank<numTankLines> tank;
    double longestTankRead = 0.0;
    float inputLowCut[2] {};
    float tankDamping[numTankLines] {}, tankLowCut[numTankLines] {};
    float tankGain[numTankLines] {};
    float tankGainRoom = -1.0f, tankGainDecay = -1.0f; // what tankGain was computed from
    int tankGainStyle = -1;
    double phase = 0.0;
    float envelope = 0.0f;
    LinearRamp<float> preDelay, decay, room, freeze;
    int decayCountdown = 0;
    SineBank<numTankLines> sines; // the tank lines' movement
};
