#include "engine/effects/TankReverb.h"

#include "engine/SpanLength.h"
#include "engine/dsp/PeakFollower.h"
#include "engine/effects/StyledStageParts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double diffuserMs[3] = { 3.1, 7.3, 11.9 };
constexpr std::array<float, TankReverb::numTankLines> tankMs { 31.1f, 37.3f, 41.7f, 47.9f, 53.3f, 59.9f, 67.1f, 73.9f };
constexpr std::array<float, TankReverb::numTankLines> tankSign { 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f };

/** tankSign rotated: line k's sign in the right output is that of line (k + 3) mod 8 in the left. */
constexpr auto tankSignFromFourth = []
{
    std::array<float, TankReverb::numTankLines> signs {};
    for (std::size_t k = 0; k < signs.size(); ++k)
        signs[k] = tankSign[(k + 3) % signs.size()];
    return signs;
}();

/** A tank line's feed is held to ±8. */
constexpr float tankLimit = 8.0f;

/** Eight floats worked as one: AVX registers in the wide build, pairs of SSE ones in the plain one. */
using Lanes = float __attribute__ ((vector_size (32)));

// Through references: a 256-bit vector passed by value would take a different calling
// convention in the two builds.
[[gnu::always_inline]] inline void load (const float* eight, Lanes& lanes) noexcept
{
    std::memcpy (&lanes, eight, sizeof lanes);
}

[[gnu::always_inline]] inline void store (const Lanes& lanes, float* eight) noexcept
{
    std::memcpy (eight, &lanes, sizeof lanes);
}
/** Four floats worked as one. */
using Quad = float __attribute__ ((vector_size (16)));

/** The sums over the eight lanes of a, b and c, each added up from 0 in lane order, as a loop
    adding one lane after the other gives them: the three run side by side, one lane of a vector
    each, so that eight vector additions do the work of 24. */
[[gnu::always_inline]] inline Quad sumsInLineOrder (const Lanes& a, const Lanes& b, const Lanes& c) noexcept
{
    const Lanes zero {};
    // Lanes k and k + 4 of a, b, c and zero side by side, for k from 0 to 3.
    const Lanes ab0 = __builtin_shufflevector (a, b, 0, 8, 1, 9, 4, 12, 5, 13);
    const Lanes ab1 = __builtin_shufflevector (a, b, 2, 10, 3, 11, 6, 14, 7, 15);
    const Lanes cz0 = __builtin_shufflevector (c, zero, 0, 8, 1, 9, 4, 12, 5, 13);
    const Lanes cz1 = __builtin_shufflevector (c, zero, 2, 10, 3, 11, 6, 14, 7, 15);
    const Lanes columns[4] = { __builtin_shufflevector (ab0, cz0, 0, 1, 8, 9, 4, 5, 12, 13),
                               __builtin_shufflevector (ab0, cz0, 2, 3, 10, 11, 6, 7, 14, 15),
                               __builtin_shufflevector (ab1, cz1, 0, 1, 8, 9, 4, 5, 12, 13),
                               __builtin_shufflevector (ab1, cz1, 2, 3, 10, 11, 6, 7, 14, 15) };
    Quad sums {};
    for (const auto& column : columns)
        sums += __builtin_shufflevector (column, column, 0, 1, 2, 3);
    for (const auto& column : columns)
        sums += __builtin_shufflevector (column, column, 4, 5, 6, 7);
    return sums;
}
} // namespace

TankReverb::TankReverb() noexcept
{
    std::array<double, numTankLines> rates, offsets;
    for (int k = 0; k < numTankLines; ++k)
    {
        rates[(size_t) k] = 1.0 + 0.071 * k;
        offsets[(size_t) k] = 0.173 * k;
    }
    sines.setLayout (rates, offsets);
}

void TankReverb::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    attack = followerCoefficient (0.005, sampleRate);
    release = followerCoefficient (0.22, sampleRate);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 3; ++i)
            diffusers[ch][i].allocate (styledStage::samplesFor ((diffuserMs[i] + 0.53 * ch) / 1000.0, sampleRate) + 1);
    preDelayLines.allocate (styledStage::samplesFor (0.21, sampleRate) + 4);
    tank.allocate (styledStage::samplesFor (0.28, sampleRate) + 4);
    longestTankRead = styledStage::longestRead (tank);

    const int steps = (int) std::floor (0.04 * sampleRate);
    for (auto* ramp : { &preDelay, &decay, &room, &freeze })
        ramp->reset (steps);

    clear();
}

void TankReverb::setStyle (int newStyle) noexcept
{
    clear();
    currentStyle = newStyle;
}

void TankReverb::configure (const Settings& newSettings, bool snap) noexcept
{
    settings = newSettings;
    lowCutCoefficient = styledStage::coefficient (settings.lowCut, sampleRate);
    dampingCoefficient = styledStage::coefficient (18000.0f * std::pow (0.055f, settings.damping), sampleRate);

    preDelay.snapOrRamp (settings.preDelay, snap);
    decay.snapOrRamp (settings.decay, snap);
    room.snapOrRamp (settings.room, snap);
    freeze.snapOrRamp (settings.freeze, snap);
}

void TankReverb::clear() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (auto& diffuser : diffusers[ch])
            diffuser.clear();
        inputLowCut[ch] = 0.0f;
    }
    preDelayLines.clear();
    tank.clear();
    phase = 0.0;
    sines.restart();
    envelope = 0.0f;
    decayCountdown = 0;
    std::fill (std::begin (tankDamping), std::end (tankDamping), 0.0f);
    std::fill (std::begin (tankLowCut), std::end (tankLowCut), 0.0f);
}

template <bool wideVectors>
[[gnu::always_inline]] inline void TankReverb::span (float* left, float* right, int n,
                                                     const VoiceEffects::Values& base) noexcept
{
    const float mix = base[VoiceEffects::reverbMix];
    if (! VoiceEffects::isMixing (mix))
    {
        clear();
        return;
    }

    const float lowCutK = lowCutCoefficient, damping = dampingCoefficient;
    const double spread = tankSpread();
    const double movementMs = settings.motion * (currentStyle == 1 ? 0.18 : 0.75);
    const double samplesPerMs = sampleRate / 1000.0;
    const double phaseStep = 0.11 / sampleRate;
    const double longestPreDelay = styledStage::longestRead (preDelayLines);
    const float duckAmount = settings.duck, width = settings.width;

    // The input's low cut, the pre-delay and the diffusers hear only the input, so each runs over
    // a stretch before the tank, which feeds back on itself, goes sample by sample.
    float diffusedLeft[longestSpan], diffusedRight[longestSpan];
    int rotations = sines.rotationsAhead (phaseStep); // the movement's calls that only rotate
    for (int from = 0; from < n; from += longestSpan)
    {
        const int count = std::min (longestSpan, n - from);
        float inputCut[2] = { inputLowCut[0], inputLowCut[1] };
        for (int j = 0; j < count; ++j)
        {
            const float preDelaySeconds = preDelay.getNextValue();
            const float input[2] = { left[from + j], right[from + j] };
            std::array<float, 2> x, delayed;
            for (size_t ch = 0; ch < 2; ++ch)
                x[ch] = input[ch] - lowPass (inputCut[ch], input[ch], lowCutK);
            const double preDelaySamples = (double) preDelaySeconds * sampleRate;
            if (preDelaySamples < 1.0)
                delayed = x;
            else
                preDelayLines.taps ({ preDelaySamples, preDelaySamples }, delayed, longestPreDelay);
            preDelayLines.push (x);
            diffusedLeft[j] = delayed[0];
            diffusedRight[j] = delayed[1];
        }
        inputLowCut[0] = inputCut[0];
        inputLowCut[1] = inputCut[1];
        for (auto& diffuser : diffusers[0])
            diffuser.processSpan (diffusedLeft, count, styledStage::diffuserGain);
        for (auto& diffuser : diffusers[1])
            diffuser.processSpan (diffusedRight, count, styledStage::diffuserGain);

        // While no ramp moves, the ramped values and what follows from them alone hold for the
        // whole stretch.
        const bool ramping = decay.isSmoothing() || room.isSmoothing() || freeze.isSmoothing();
        const float heldDecay = decay.getTargetValue(), heldRoom = room.getTargetValue(), heldFreeze = freeze.getTargetValue();
        Lanes damped, lowCut; // the lines' filters, kept in registers over the stretch
        load (tankDamping, damped);
        load (tankLowCut, lowCut);
        for (int j = 0; j < count; ++j)
        {
            const int i = from + j;
            const float decaySeconds = ramping ? decay.getNextValue() : heldDecay;
            const float roomSize = ramping ? room.getNextValue() : heldRoom;
            const float frozen = ramping ? freeze.getNextValue() : heldFreeze;
            const float input[2] = { left[i], right[i] };
            const float diffused[2] = { diffusedLeft[j], diffusedRight[j] };

            if (decayCountdown-- <= 0)
            {
                decayCountdown = 15;
                updateTankGains (roomSize, decaySeconds);
            }

            const double size = tankSize (roomSize, spread);
            const float open = 1.0f - frozen;

            const auto& movement = rotations-- > 0 ? sines.rotate() : sines.at (phase, phaseStep);

            std::array<double, numTankLines> at;
            for (size_t k = 0; k < numTankLines; ++k)
                at[k] = (tankMs[k] * size + movement[k] * movementMs) * samplesPerMs;
            std::array<float, numTankLines> taps;
#if ZURE_WIDE_VECTORS
            if constexpr (wideVectors)
                tank.tapsWide (at, taps, longestTankRead);
            else
#endif
                tank.taps (at, taps, longestTankRead);

            // The eight lines side by side: each lane does what the line's own scalar steps would; the
            // sums over the lines stay in line order.
            Lanes tapped, gains, signs, signsFromFourth;
            load (taps.data(), tapped);
            load (tankGain, gains);
            load (tankSign.data(), signs);
            load (tankSignFromFourth.data(), signsFromFourth);

            damped += (tapped - damped) * damping;
            lowCut += (damped - lowCut) * lowCutK;
            const Lanes y = (damped - lowCut) * open + frozen * tapped;

            const auto sums = sumsInLineOrder (y, signs * y, signsFromFourth * y);
            const float sum = sums[0];

            const Lanes loopGain = gains * open + 0.99998f * frozen;
            const Lanes feed = 0.18f * open * (diffused[0] + signs * diffused[1]);
            Lanes feedIn = loopGain * (y - 0.25f * sum) + feed;
            feedIn = feedIn < -tankLimit ? -tankLimit : feedIn; // held to ±8 lane by lane, as std::max and std::min would
            feedIn = tankLimit < feedIn ? tankLimit : feedIn;
            std::array<float, numTankLines> fed;
            store (feedIn, fed.data());
            tank.push (fed);

            const float tapLeft = sums[1] * 0.42f, tapRight = sums[2] * 0.42f;

            followPeak (envelope, std::max (std::abs (input[0]), std::abs (input[1])), attack, release);
            const float gain = mix / (envelope * duckAmount * 12.0f + 1.0f);
            const float mid = (tapLeft + tapRight) * 0.5f;
            const float side = (tapLeft - tapRight) * 0.5f * width;
            left[i] = input[0] + (mid + side) * gain;
            right[i] = input[1] + (mid - side) * gain;
            phase += phaseStep;
        }
        store (damped, tankDamping);
        store (lowCut, tankLowCut);
    }
}

void TankReverb::processPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    span<false> (left, right, n, base);
}

#if ZURE_WIDE_VECTORS
// The same reverb built for 256-bit vectors; what it inlines is built that way too.
void TankReverb::processWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    span<true> (left, right, n, base);
}
#endif

void TankReverb::updateTankGains (float roomSize, float decaySeconds) noexcept
{
    // The gains depend on these three alone; at rest they need no powers.
    if (roomSize == tankGainRoom && decaySeconds == tankGainDecay && currentStyle == tankGainStyle)
        return;
    tankGainRoom = roomSize;
    tankGainDecay = decaySeconds;
    tankGainStyle = currentStyle;

    const double size = tankSize (roomSize, tankSpread());
    for (int k = 0; k < numTankLines; ++k)
        tankGain[k] = (float) std::pow (0.001, tankMs[(size_t) k] * size / 1000.0 / decaySeconds);
}
