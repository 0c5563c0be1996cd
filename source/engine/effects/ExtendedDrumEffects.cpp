#include "engine/effects/ExtendedDrumEffects.h"
#include "engine/SpanLength.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/LibraryTanh.h"

const std::array<EffectSpec, ExtendedDrumEffects::numSpecs> ExtendedDrumEffects::specs { {
    { "fxChorusStyle",    "Chorus style",     0.0f,    2.0f,     0.0f,    1.0f },
    { "fxChorusTone",     "Chorus tone",      800.0f,  18000.0f, 9000.0f, 0.4f },
    { "fxChorusWidth",    "Chorus width",     0.0f,    1.5f,     1.0f,    1.0f },
    { "fxChorusCentre",   "Chorus delay",     0.001f,  0.03f,    0.007f,  0.5f },
    { "fxChorusFeedback", "Chorus feedback",  0.0f,    0.7f,     0.1f,    1.0f },
    { "fxDelayStyle",     "Delay style",      0.0f,    2.0f,     0.0f,    1.0f },
    { "fxDelayTone",      "Echo tone",        800.0f,  18000.0f, 6000.0f, 0.4f },
    { "fxDelayLowCut",    "Echo low cut",     20.0f,   1200.0f,  100.0f,  0.4f },
    { "fxDelayDuck",      "Echo ducking",     0.0f,    1.0f,     0.25f,   1.0f },
    { "fxDelayDiffuse",   "Echo diffusion",   0.0f,    1.0f,     0.65f,   1.0f },
    { "fxDelayMotion",    "Echo movement",    0.0f,    1.0f,     0.25f,   1.0f },
    { "fxDelayPingPong",  "Ping-pong",        0.0f,    1.0f,     0.0f,    1.0f },
    { "fxReverbStyle",    "Reverb style",     0.0f,    2.0f,     0.0f,    1.0f },
    { "fxReverbPreDelay", "Reverb pre-delay", 0.0f,    0.2f,     0.02f,   0.5f },
    { "fxReverbDecay",    "Reverb decay",     0.4f,    24.0f,    6.0f,    0.4f },
    { "fxReverbLowCut",   "Reverb low cut",   20.0f,   1200.0f,  120.0f,  0.4f },
    { "fxReverbDuck",     "Reverb ducking",   0.0f,    1.0f,     0.2f,    1.0f },
    { "fxReverbWidth",    "Reverb width",     0.0f,    1.5f,     1.0f,    1.0f },
    { "fxReverbMotion",   "Reverb movement",  0.0f,    1.0f,     0.25f,   1.0f },
    { "fxReverbFreeze",   "Freeze reverb",    0.0f,    1.0f,     0.0f,    1.0f },
} };

ExtendedDrumEffects::Kind ExtendedDrumEffects::kindOf (int row) noexcept
{
    switch (row)
    {
        case 0: case 5: case 12: return Kind::choice;
        case 11: case 19:        return Kind::toggle;
        default:                 return Kind::continuous;
    }
}

int ExtendedDrumEffects::styleOffset (int row) noexcept
{
    return row == 0 ? 0 : (row == 5 ? 3 : 6);
}

#include "engine/effects/EffectSpec.h"
#include "engine/dsp/ChoiceIndex.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/PeakFollower.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
constexpr float diffuserGain = 0.58f;

/** Chorus voice u sits 0.83 u ms further back than the centre. */
constexpr std::array<double, 8> chorusVoiceSpacingMs { 0.83 * 0, 0.83 * 1, 0.83 * 2, 0.83 * 3,
                                                       0.83 * 4, 0.83 * 5, 0.83 * 6, 0.83 * 7 };
constexpr double echoDiffuserMs[3] = { 4.7, 8.3, 13.7 };
constexpr double reverbDiffuserMs[3] = { 3.1, 7.3, 11.9 };
constexpr std::array<float, ExtendedDrumEffects::numTankLines> tankMs { 31.1f, 37.3f, 41.7f, 47.9f, 53.3f, 59.9f, 67.1f, 73.9f };
constexpr std::array<float, ExtendedDrumEffects::numTankLines> tankSign { 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f };

/** The longest modulated read a line (or each line of a bank) allows. */
template <typename Line>
double longest (const Line& line) noexcept
{
    // Through a signed length, which converts in one instruction where an unsigned one branches.
    return (double) (std::ptrdiff_t) line.size() - 3.0;
}

std::size_t samplesFor (double seconds, double sampleRate) noexcept
{
    return (std::size_t) std::floor (seconds * sampleRate);
}

/** tankSign rotated: line k's sign in the right output is that of line (k + 3) mod 8 in the left. */
constexpr auto tankSignFromFourth = []
{
    std::array<float, ExtendedDrumEffects::numTankLines> signs {};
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
} // namespace

ExtendedDrumEffects::ExtendedDrumEffects() noexcept : values (defaultValues (specs))
{
    layOutChorusVoices();
    echoSines.setLayout ({ 1.0, 1.0 }, { 0.0, 0.29 });
    std::array<double, numTankLines> rates, offsets;
    for (int k = 0; k < numTankLines; ++k)
    {
        rates[(size_t) k] = 1.0 + 0.071 * k;
        offsets[(size_t) k] = 0.173 * k;
    }
    tankSines.setLayout (rates, offsets);
}

void ExtendedDrumEffects::layOutChorusVoices() noexcept
{
    // Voice u of n has the angle (1 + 0.073 u) · φ + u / n + channel offset in cycles, and a
    // slower component at 0.371 times that angle plus u radians.
    constexpr double inverseTwoPi = 0.15915494309189535;
    const int voices = currentChorusStyle == 1 ? 4 : 8;
    std::array<double, 32> rates {}, offsets {};
    for (int ch = 0; ch < 2; ++ch)
        for (int u = 0; u < voices; ++u)
        {
            const double rate = 1.0 + 0.073 * u;
            const double offset = (double) u / voices + (ch == 0 ? 0.0 : 0.21);
            const auto first = (size_t) (16 * ch + u), second = first + 8;
            rates[first] = rate;
            offsets[first] = offset;
            rates[second] = 0.371 * rate;
            offsets[second] = 0.371 * offset + u * inverseTwoPi;
        }
    chorusSines.setLayout (rates, offsets);
}

void ExtendedDrumEffects::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    allowWideVectors (true);
    fadeLength = std::max (1, (int) (0.01 * sampleRate));
    echoFade.prepare (fadeLength);
    attack = followerCoefficient (0.005, sampleRate);
    release = followerCoefficient (0.22, sampleRate);

    for (int ch = 0; ch < 2; ++ch)
    {
        chorusLines[ch].allocate (samplesFor (0.12, sampleRate) + 4);
        for (int i = 0; i < 3; ++i)
        {
            echoDiffusers[ch][i].allocate (samplesFor ((echoDiffuserMs[i] + 0.7 * ch) / 1000.0, sampleRate) + 1);
            reverbDiffusers[ch][i].allocate (samplesFor ((reverbDiffuserMs[i] + 0.53 * ch) / 1000.0, sampleRate) + 1);
        }
    }
    echoLines.allocate (samplesFor (2.1, sampleRate) + 4);
    preDelayLines.allocate (samplesFor (0.21, sampleRate) + 4);
    tank.allocate (samplesFor (0.28, sampleRate) + 4);
    longestTankRead = (double) tank.size() - 3.0;

    const int steps = (int) std::floor (0.04 * sampleRate);
    for (auto* ramp : { &preDelay, &decay, &room, &freeze })
        ramp->reset (steps);

    clear();
}

void ExtendedDrumEffects::configure (const Values& extended, const VoiceEffects::Values& base, bool reset) noexcept
{
    values = extended;

    const int chorusChoice = choiceIndex (values[chorusStyle], 2);
    const int delayChoice = choiceIndex (values[delayStyle], 2);
    const int reverbChoice = choiceIndex (values[reverbStyle], 2);

    if (chorusChoice != currentChorusStyle)
    {
        currentChorusStyle = chorusChoice;
        layOutChorusVoices();
        clearChorusState();
        pendingResets |= resetChorus;
        fadePending = fadePending || ! reset;
    }
    if (delayChoice != currentDelayStyle)
    {
        clearEchoState();
        pendingResets |= resetDelay;
        currentDelayStyle = delayChoice;
        fadePending = fadePending || ! reset;
    }
    if (reverbChoice != currentReverbStyle)
    {
        clearReverbState();
        pendingResets |= resetReverb;
        currentReverbStyle = reverbChoice;
        fadePending = fadePending || ! reset;
    }

    if (! reset && fadePending)
    {
        fadeRemaining = fadeLength;
        fadeStart[0] = lastOutput[0];
        fadeStart[1] = lastOutput[1];
        fadePending = false;
    }

    const auto coefficient = [this] (double cutoff)
    {
        return (float) onePoleCoefficient (std::min (0.4 * sampleRate, cutoff), sampleRate);
    };
    chorusToneCoefficient = coefficient (values[chorusTone]);
    echoToneCoefficient = coefficient (values[delayTone]);
    echoLowCutCoefficient = coefficient (values[delayLowCut]);
    reverbLowCutCoefficient = coefficient (values[reverbLowCut]);
    dampingCoefficient = coefficient (18000.0f * std::pow (0.055f, base[VoiceEffects::reverbDamping]));

    preDelay.snapOrRamp (values[reverbPreDelay], reset);
    decay.snapOrRamp (values[reverbDecay], reset);
    room.snapOrRamp (base[VoiceEffects::reverbRoom], reset);
    freeze.snapOrRamp (values[reverbFreeze], reset);
}

void ExtendedDrumEffects::applyPendingResets (VoiceEffects& leftChain, VoiceEffects& rightChain) noexcept
{
    if ((pendingResets & resetChorus) != 0)
    {
        leftChain.clearChorus();
        rightChain.clearChorus();
    }
    if ((pendingResets & resetDelay) != 0)
    {
        leftChain.clearDelay();
        rightChain.clearDelay();
    }
    if ((pendingResets & resetReverb) != 0)
    {
        leftChain.clearReverb();
        rightChain.clearReverb();
    }
    pendingResets = 0;
}

void ExtendedDrumEffects::fadeFromStart (float& left, float& right) noexcept
{
    left = crossfade (left, fadeStart[0], fadeRemaining, fadeLength);
    right = crossfade (right, fadeStart[1], fadeRemaining, fadeLength);
    --fadeRemaining;
}

template <bool wideVectors>
[[gnu::always_inline]] inline void ExtendedDrumEffects::chorusSpan (float* left, float* right, int n,
                                                                    const VoiceEffects::Values& base) noexcept
{
    const float mix = base[VoiceEffects::chorusMix];
    if (! VoiceEffects::isMixing (mix))
    {
        clearChorusState();
        return;
    }

    // What holds for the whole span is worked out once, into locals that the loop keeps in registers.
    const int voices = currentChorusStyle == 1 ? 4 : 8;
    const double depthMs = base[VoiceEffects::chorusDepth] * (currentChorusStyle == 1 ? 2.5 : 5.5);
    const double centreMs = values[chorusCentre] * 1000.0 + 7.0;
    const double samplesPerMs = sampleRate / 1000.0;
    const float feedback = values[chorusFeedback] * 0.65f;
    const float share = 1.0f / (float) voices;
    const float width = values[chorusWidth];
    const float toneCoefficient = chorusToneCoefficient;
    const double step = base[VoiceEffects::chorusRate] / sampleRate;

    for (int i = 0; i < n; ++i)
    {
        const float input[2] = { left[i], right[i] };
        const auto& wobble = chorusSines.at (chorusPhase, chorusStep);

        float wet[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& line = chorusLines[ch];
            const auto* voiceWobble = wobble.data() + 16 * ch;
            std::array<double, 8> at;
            for (size_t u = 0; u < 8; ++u)
                at[u] = ((voiceWobble[u] + 0.23 * voiceWobble[u + 8]) * depthMs + chorusVoiceSpacingMs[u] + centreMs) * samplesPerMs;

            std::array<float, 8> voiceTaps;
#if ZURE_WIDE_VECTORS
            if constexpr (wideVectors)
                line.eightTapsWide (at, voiceTaps, longest (line));
            else
#endif
                line.taps (at, voiceTaps, longest (line));
            float sum = 0.0f;
            for (int u = 0; u < voices; ++u)
                sum += voiceTaps[(size_t) u] * share;

            wet[ch] = lowPass (chorusToneState[ch], sum, toneCoefficient);
            line.push (input[ch] + libraryTanh (chorusFeedbackState[ch]) * feedback);
            chorusFeedbackState[ch] = wet[ch];
        }

        const float mid = (wet[0] + wet[1]) * 0.5f;
        const float side = (wet[0] - wet[1]) * 0.5f * width;
        left[i] = input[0] + (mid + side - 0.5f * input[0]) * mix;
        right[i] = input[1] + (mid - side - 0.5f * input[1]) * mix;
        chorusStep = step;
        chorusPhase += chorusStep;
    }
}

void ExtendedDrumEffects::delay (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    const float mix = base[VoiceEffects::delayMix];
    if (! VoiceEffects::isMixing (mix))
    {
        clearEchoState();
        return;
    }

    const double time = (double) base[VoiceEffects::delayTime] * sampleRate;
    const double motion = 0.0015 * values[delayMotion];
    const double phaseStep = 0.23 / sampleRate;
    const double secondScale = currentDelayStyle == 1 ? 0.75 : 1.0;
    const bool diffuses = currentDelayStyle == 2;
    const float diffusion = values[delayDiffuse];
    const float toneCoefficient = echoToneCoefficient, lowCutCoefficient = echoLowCutCoefficient;
    const float duckScale = values[delayDuck] * 12.0f;
    const float feedback = base[VoiceEffects::delayFeedback];
    const int fedBack = isOn (values[delayPingPong]) ? 1 : 0; // which channel's echo returns into the left line
    const double longestRead = longest (echoLines);

    for (int i = 0; i < n; ++i)
    {
        const float input[2] = { left[i], right[i] };
        followPeak (echoEnvelope, std::max (std::abs (input[0]), std::abs (input[1])), attack, release);

        echoFade.follow (time);
        const auto& wobbles = echoSines.at (echoPhase, phaseStep);
        const double stretch[2] = { 1.0 * (1.0 + motion * wobbles[0]), secondScale * (1.0 + motion * wobbles[1]) };
        const auto tapsAt = [&] (double at)
        {
            std::array<float, 2> taps;
            echoLines.taps ({ at * stretch[0], at * stretch[1] }, taps, longestRead);
            return taps;
        };
        const auto taken = tapsAt (echoFade.time());
        const auto leaving = echoFade.isFading() ? tapsAt (echoFade.leftTime()) : taken;

        float echo[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            float tap = echoFade.blend (taken[(size_t) ch], leaving[(size_t) ch]);

            if (diffuses)
            {
                float diffused = tap;
                for (auto& diffuser : echoDiffusers[ch])
                    diffused = diffuser.process (diffused, diffuserGain);
                tap += (diffused - tap) * diffusion;
            }

            lowPass (echoTone[ch], tap, toneCoefficient);
            lowPass (echoLowCutState[ch], echoTone[ch], lowCutCoefficient);
            echo[ch] = echoTone[ch] - echoLowCutState[ch];
        }

        const float duck = 1.0f / (duckScale * echoEnvelope + 1.0f);
        echoLines.push ({ input[0] + libraryTanh (echo[fedBack]) * feedback,
                          input[1] + libraryTanh (echo[1 - fedBack]) * feedback });

        left[i] = input[0] + mix * duck * echo[0];
        right[i] = input[1] + mix * duck * echo[1];
        echoPhase += phaseStep;
    }
}

template <bool wideVectors>
[[gnu::always_inline]] inline void ExtendedDrumEffects::reverbSpan (float* left, float* right, int n,
                                                                    const VoiceEffects::Values& base) noexcept
{
    const float mix = base[VoiceEffects::reverbMix];
    if (! VoiceEffects::isMixing (mix))
    {
        clearReverbState();
        return;
    }

    const float lowCutCoefficient = reverbLowCutCoefficient, damping = dampingCoefficient;
    const double spread = tankSpread();
    const double movementMs = values[reverbMotion] * (currentReverbStyle == 1 ? 0.18 : 0.75);
    const double samplesPerMs = sampleRate / 1000.0;
    const double phaseStep = 0.11 / sampleRate;
    const double longestPreDelay = longest (preDelayLines);
    const float duckAmount = values[reverbDuck], width = values[reverbWidth];

    // The input's low cut, the pre-delay and the diffusers hear only the input, so each runs over
    // a stretch before the tank, which feeds back on itself, goes sample by sample.
    float diffusedLeft[longestSpan], diffusedRight[longestSpan];
    for (int from = 0; from < n; from += longestSpan)
    {
        const int count = std::min (longestSpan, n - from);
        for (int j = 0; j < count; ++j)
        {
            const float preDelaySeconds = preDelay.getNextValue();
            const float input[2] = { left[from + j], right[from + j] };
            std::array<float, 2> x, delayed;
            for (size_t ch = 0; ch < 2; ++ch)
                x[ch] = input[ch] - lowPass (reverbInputLowCut[ch], input[ch], lowCutCoefficient);
            const double preDelaySamples = (double) preDelaySeconds * sampleRate;
            if (preDelaySamples < 1.0)
                delayed = x;
            else
                preDelayLines.taps ({ preDelaySamples, preDelaySamples }, delayed, longestPreDelay);
            preDelayLines.push (x);
            diffusedLeft[j] = delayed[0];
            diffusedRight[j] = delayed[1];
        }
        for (auto& diffuser : reverbDiffusers[0])
            diffuser.processSpan (diffusedLeft, count, diffuserGain);
        for (auto& diffuser : reverbDiffusers[1])
            diffuser.processSpan (diffusedRight, count, diffuserGain);

        for (int j = 0; j < count; ++j)
        {
            const int i = from + j;
            const float decaySeconds = decay.getNextValue();
            const float roomSize = room.getNextValue();
            const float frozen = freeze.getNextValue();
            const float input[2] = { left[i], right[i] };
            const float diffused[2] = { diffusedLeft[j], diffusedRight[j] };

            if (decayCountdown-- <= 0)
            {
                decayCountdown = 15;
                updateTankGains (roomSize, decaySeconds);
            }

            const double size = tankSize (roomSize, spread);
            const float open = 1.0f - frozen;

            const auto& movement = tankSines.at (reverbPhase, phaseStep);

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
            Lanes tapped, damped, lowCut, gains, signs, signsFromFourth;
            load (taps.data(), tapped);
            load (tankDamping, damped);
            load (tankLowCut, lowCut);
            load (tankGain, gains);
            load (tankSign.data(), signs);
            load (tankSignFromFourth.data(), signsFromFourth);

            damped += (tapped - damped) * damping;
            lowCut += (damped - lowCut) * lowCutCoefficient;
            store (damped, tankDamping);
            store (lowCut, tankLowCut);
            const Lanes y = (damped - lowCut) * open + frozen * tapped;

            float sum = 0.0f;
            for (int k = 0; k < numTankLines; ++k)
                sum += y[k];

            const Lanes loopGain = gains * open + 0.99998f * frozen;
            const Lanes feed = 0.18f * open * (diffused[0] + signs * diffused[1]);
            Lanes feedIn = loopGain * (y - 0.25f * sum) + feed;
            feedIn = feedIn < -tankLimit ? -tankLimit : feedIn; // held to ±8 lane by lane, as std::max and std::min would
            feedIn = tankLimit < feedIn ? tankLimit : feedIn;
            std::array<float, numTankLines> fed;
            store (feedIn, fed.data());
            tank.push (fed);

            const Lanes toLeft = signs * y, toRight = signsFromFourth * y;
            float tapLeft = 0.0f, tapRight = 0.0f;
            for (int k = 0; k < numTankLines; ++k)
            {
                tapLeft += toLeft[k];
                tapRight += toRight[k];
            }
            tapLeft *= 0.42f;
            tapRight *= 0.42f;

            followPeak (reverbEnvelope, std::max (std::abs (input[0]), std::abs (input[1])), attack, release);
            const float gain = mix / (reverbEnvelope * duckAmount * 12.0f + 1.0f);
            const float mid = (tapLeft + tapRight) * 0.5f;
            const float side = (tapLeft - tapRight) * 0.5f * width;
            left[i] = input[0] + (mid + side) * gain;
            right[i] = input[1] + (mid - side) * gain;
            reverbPhase += phaseStep;
        }
    }
}

void ExtendedDrumEffects::chorusPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    chorusSpan<false> (left, right, n, base);
}

void ExtendedDrumEffects::reverbPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    reverbSpan<false> (left, right, n, base);
}

#if ZURE_WIDE_VECTORS
// The same stages built for 256-bit vectors; what they inline is built that way too.
void ExtendedDrumEffects::chorusWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    chorusSpan<true> (left, right, n, base);
}

void ExtendedDrumEffects::reverbWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    reverbSpan<true> (left, right, n, base);
}
#endif

void ExtendedDrumEffects::updateTankGains (float roomSize, float decaySeconds) noexcept
{
    // The gains depend on these three alone; at rest they need no powers.
    if (roomSize == tankGainRoom && decaySeconds == tankGainDecay && currentReverbStyle == tankGainStyle)
        return;
    tankGainRoom = roomSize;
    tankGainDecay = decaySeconds;
    tankGainStyle = currentReverbStyle;

    const double size = tankSize (roomSize, tankSpread());
    for (int k = 0; k < numTankLines; ++k)
        tankGain[k] = (float) std::pow (0.001, tankMs[(size_t) k] * size / 1000.0 / decaySeconds);
}

void ExtendedDrumEffects::clearChorusState() noexcept
{
    for (auto& line : chorusLines)
        line.clear();
    chorusPhase = chorusStep = 0.0;
    chorusSines.restart();
    std::fill (std::begin (chorusToneState), std::end (chorusToneState), 0.0f);
    std::fill (std::begin (chorusFeedbackState), std::end (chorusFeedbackState), 0.0f);
}

void ExtendedDrumEffects::clearEchoState() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (auto& diffuser : echoDiffusers[ch])
            diffuser.clear();
        echoTone[ch] = echoLowCutState[ch] = 0.0f;
    }
    echoLines.clear();
    echoPhase = 0.0;
    echoSines.restart();
    echoEnvelope = 0.0f;
    echoFade.forget();
}

void ExtendedDrumEffects::clearReverbState() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (auto& diffuser : reverbDiffusers[ch])
            diffuser.clear();
        reverbInputLowCut[ch] = 0.0f;
    }
    preDelayLines.clear();
    tank.clear();
    reverbPhase = 0.0;
    tankSines.restart();
    reverbEnvelope = 0.0f;
    decayCountdown = 0;
    std::fill (std::begin (tankDamping), std::end (tankDamping), 0.0f);
    std::fill (std::begin (tankLowCut), std::end (tankLowCut), 0.0f);
}

void ExtendedDrumEffects::clear() noexcept
{
    clearChorusState();
    clearEchoState();
    clearReverbState();
    std::fill (std::begin (lastOutput), std::end (lastOutput), 0.0f);
    std::fill (std::begin (fadeStart), std::end (fadeStart), 0.0f);
    fadeRemaining = 0;
    pendingResets = 0;
    fadePending = false;
}
