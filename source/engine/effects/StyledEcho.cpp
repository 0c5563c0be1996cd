#include "engine/effects/StyledEcho.h"

#include "engine/SpanLength.h"
#include "engine/dsp/LibraryTanhSpan.h"
#include "engine/dsp/PeakFollower.h"
#include "engine/dsp/WideVectors.h"
#include "engine/effects/StyledStageParts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double diffuserMs[3] = { 4.7, 8.3, 13.7 };

/** The echo's two halves of a stretch, reading its taps and what it does with them once read, as
    plain code and built for 256-bit vectors; both do the same arithmetic in the same order. */
namespace echoStretch
{
struct Reads
{
    double time, motion, phaseStep, secondScale, longestRead;
    float attack, release, duckScale;
};

/** Each sample's ducking gain and each channel's tap of a stretch, read before the stretch is
    written: as far back from the stretch's start as each lies from its own sample. */
[[gnu::always_inline]] inline void read (const Reads& reads, const DelayBank<2>& lines, TapCrossfade& fade,
                                         SineBank<2>& sines, double& phase, float& envelope, const float* left,
                                         const float* right, int count, float (&taps)[2][longestSpan],
                                         float* ducks) noexcept
{
    double at = phase;
    float level = envelope;
    int rotations = sines.rotationsAhead (reads.phaseStep); // the wobbles' calls that only rotate
    for (int j = 0; j < count; ++j)
    {
        followPeak (level, std::max (std::abs (left[j]), std::abs (right[j])), reads.attack, reads.release);
        ducks[j] = 1.0f / (reads.duckScale * level + 1.0f);

        fade.follow (reads.time);
        const auto& wobbles = rotations-- > 0 ? sines.rotate() : sines.at (at, reads.phaseStep);
        const double stretch[2] = { 1.0 * (1.0 + reads.motion * wobbles[0]), reads.secondScale * (1.0 + reads.motion * wobbles[1]) };
        const auto tapsAt = [&] (double delay)
        {
            std::array<float, 2> tapped;
            lines.tapsAhead ((std::size_t) j, { delay * stretch[0], delay * stretch[1] }, tapped, reads.longestRead);
            return tapped;
        };
        const auto taken = tapsAt (fade.time());
        const auto leaving = fade.isFading() ? tapsAt (fade.leftTime()) : taken;
        for (size_t ch = 0; ch < 2; ++ch)
            taps[ch][j] = fade.blend (taken[ch], leaving[ch]);
        at += reads.phaseStep;
    }
    phase = at;
    envelope = level;
}

struct Filters
{
    bool diffuses;
    float diffusion, toneK, lowCutK;
};

struct Mix
{
    float mix, feedback;
    int fedBack; // which channel's echo returns into the left line
};

/** Diffuses and filters each channel's taps into its echo, writes the saturated echoes back into
    the lines with the input and mixes the ducked echoes into the stretch in place. */
[[gnu::always_inline]] inline void finish (const Filters& filters, const Mix& levels, Diffuser (&diffusers)[2][3],
                                           float (&toneState)[2], float (&lowCutState)[2], DelayBank<2>& lines,
                                           float (&taps)[2][longestSpan], const float* ducks, float* left,
                                           float* right, int count) noexcept
{
    float echo[2][longestSpan];
    for (int ch = 0; ch < 2; ++ch)
    {
        float* tap = taps[ch];
        if (filters.diffuses)
        {
            float diffused[longestSpan];
            std::copy (tap, tap + count, diffused);
            for (auto& diffuser : diffusers[ch])
                diffuser.processSpan (diffused, count, styledStage::diffuserGain);
            for (int j = 0; j < count; ++j)
                tap[j] += (diffused[j] - tap[j]) * filters.diffusion;
        }

        float tone = toneState[ch], lowCut = lowCutState[ch];
        for (int j = 0; j < count; ++j)
        {
            lowPass (tone, tap[j], filters.toneK);
            lowPass (lowCut, tone, filters.lowCutK);
            echo[ch][j] = tone - lowCut;
        }
        toneState[ch] = tone;
        lowCutState[ch] = lowCut;
    }

    // The echoes saturate on their way back into the lines.
    float saturated[2][longestSpan], fed[2][longestSpan];
    for (int ch = 0; ch < 2; ++ch)
        libraryTanhSpan (echo[ch], saturated[ch], count);

    const float* returned[2] = { saturated[levels.fedBack], saturated[1 - levels.fedBack] };
    for (int j = 0; j < count; ++j)
    {
        fed[0][j] = left[j] + returned[0][j] * levels.feedback;
        fed[1][j] = right[j] + returned[1][j] * levels.feedback;
    }
    for (int j = 0; j < count; ++j)
        lines.push ({ fed[0][j], fed[1][j] });
    for (int j = 0; j < count; ++j)
    {
        left[j] = left[j] + levels.mix * ducks[j] * echo[0][j];
        right[j] = right[j] + levels.mix * ducks[j] * echo[1][j];
    }
}

#if ZURE_WIDE_VECTORS
[[gnu::target ("avx2")]] void readWide (const Reads& reads, const DelayBank<2>& lines, TapCrossfade& fade,
                                        SineBank<2>& sines, double& phase, float& envelope, const float* left,
                                        const float* right, int count, float (&taps)[2][longestSpan],
                                        float* ducks) noexcept
{
    read (reads, lines, fade, sines, phase, envelope, left, right, count, taps, ducks);
}

[[gnu::target ("avx2")]] void finishWide (const Filters& filters, const Mix& levels, Diffuser (&diffusers)[2][3],
                                          float (&toneState)[2], float (&lowCutState)[2], DelayBank<2>& lines,
                                          float (&taps)[2][longestSpan], const float* ducks, float* left,
                                          float* right, int count) noexcept
{
    finish (filters, levels, diffusers, toneState, lowCutState, lines, taps, ducks, left, right, count);
}
#endif
} // namespace echoStretch
} // namespace

StyledEcho::StyledEcho() noexcept
{
    sines.setLayout ({ 1.0, 1.0 }, { 0.0, 0.29 });
}

void StyledEcho::prepare (double newSampleRate, int fadeLength)
{
    sampleRate = newSampleRate;
    fade.prepare (fadeLength);
    attack = followerCoefficient (0.005, sampleRate);
    release = followerCoefficient (0.22, sampleRate);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 3; ++i)
            diffusers[ch][i].allocate (styledStage::samplesFor ((diffuserMs[i] + 0.7 * ch) / 1000.0, sampleRate) + 1);
    lines.allocate (styledStage::samplesFor (2.1, sampleRate) + 4);
    clear();
}

void StyledEcho::setStyle (int newStyle) noexcept
{
    clear();
    currentStyle = newStyle;
}

void StyledEcho::configure (const Settings& newSettings) noexcept
{
    settings = newSettings;
    toneCoefficient = styledStage::coefficient (settings.tone, sampleRate);
    lowCutCoefficient = styledStage::coefficient (settings.lowCut, sampleRate);
}

void StyledEcho::clear() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (auto& diffuser : diffusers[ch])
            diffuser.clear();
        toneState[ch] = lowCutState[ch] = 0.0f;
    }
    lines.clear();
    phase = 0.0;
    sines.restart();
    envelope = 0.0f;
    fade.forget();
}

void StyledEcho::process (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    const float mix = base[VoiceEffects::delayMix];
    if (! VoiceEffects::isMixing (mix))
    {
        clear();
        return;
    }

    const double time = (double) base[VoiceEffects::delayTime] * sampleRate;
    const double motion = 0.0015 * settings.motion;
    const double phaseStep = 0.23 / sampleRate;
    const double secondScale = currentStyle == 1 ? 0.75 : 1.0;
    const bool diffuses = currentStyle == 2;
    const float diffusion = settings.diffusion;
    const float toneK = toneCoefficient, lowCutK = lowCutCoefficient;
    const float duckScale = settings.duck * 12.0f;
    const float feedback = base[VoiceEffects::delayFeedback];
    const int fedBack = settings.pingPong ? 1 : 0; // which channel's echo returns into the left line
    const double longestRead = styledStage::longestRead (lines);
    const bool wide = wideVectorsAvailable();
    const echoStretch::Reads reads { time, motion, phaseStep, secondScale, longestRead, attack, release, duckScale };

    // Every read of a stretch no longer than the shortest delay reaches back past what the stretch
    // writes: its taps are all read first, each diffuser runs over them as one span and the writes
    // come last, each sample still getting the same steps as one after the other would give it.
    // The shortest delay lies below each time the stretch can read at, moved by the wobble (less
    // than a percent) and the second channel's scale.
    const double shortestTime = std::min (time, fade.isFading() ? std::min (fade.time(), fade.leftTime()) : fade.time());
    const int shortestDelay = (int) std::min (shortestTime * std::min (secondScale, 1.0) * 0.99, (double) longestSpan);

    float taps[2][longestSpan], ducks[longestSpan];
    for (int from = 0, count = 0; from < n; from += count)
    {
        count = std::min ({ longestSpan, n - from, std::max (1, shortestDelay - 1) });
#if ZURE_WIDE_VECTORS
        if (wide)
            echoStretch::readWide (reads, lines, fade, sines, phase, envelope, left + from, right + from, count, taps, ducks);
        else
#endif
            echoStretch::read (reads, lines, fade, sines, phase, envelope, left + from, right + from, count, taps, ducks);

        const echoStretch::Filters filters { diffuses, diffusion, toneK, lowCutK };
        const echoStretch::Mix levels { mix, feedback, fedBack };
#if ZURE_WIDE_VECTORS
        if (wide)
            echoStretch::finishWide (filters, levels, diffusers, toneState, lowCutState, lines, taps, ducks,
                                     left + from, right + from, count);
        else
#endif
            echoStretch::finish (filters, levels, diffusers, toneState, lowCutState, lines, taps, ducks,
                                 left + from, right + from, count);
    }
}
