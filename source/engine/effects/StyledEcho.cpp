#include "engine/effects/StyledEcho.h"

#include "engine/SpanLength.h"
#include "engine/dsp/LibraryTanhSpan.h"
#include "engine/dsp/PeakFollower.h"
#include "engine/effects/StyledStageParts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double diffuserMs[3] = { 4.7, 8.3, 13.7 };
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

    // Every read of a stretch no longer than the shortest delay reaches back past what the stretch
    // writes: its taps are all read first, each diffuser runs over them as one span and the writes
    // come last, each sample still getting the same steps as one after the other would give it.
    // The shortest delay lies below each time the stretch can read at, moved by the wobble (less
    // than a percent) and the second channel's scale.
    const double shortestTime = std::min (time, fade.isFading() ? std::min (fade.time(), fade.leftTime()) : fade.time());
    const int shortestDelay = (int) std::min (shortestTime * std::min (secondScale, 1.0) * 0.99, (double) longestSpan);

    float taps[2][longestSpan], echo[2][longestSpan], ducks[longestSpan];
    for (int from = 0, count = 0; from < n; from += count)
    {
        count = std::min ({ longestSpan, n - from, std::max (1, shortestDelay - 1) });
        for (int j = 0; j < count; ++j)
        {
            const int i = from + j;
            followPeak (envelope, std::max (std::abs (left[i]), std::abs (right[i])), attack, release);
            ducks[j] = 1.0f / (duckScale * envelope + 1.0f);

            fade.follow (time);
            const auto& wobbles = sines.at (phase, phaseStep);
            const double stretch[2] = { 1.0 * (1.0 + motion * wobbles[0]), secondScale * (1.0 + motion * wobbles[1]) };
            const auto tapsAt = [&] (double at)
            {
                std::array<float, 2> read;
                lines.tapsAhead ((std::size_t) j, { at * stretch[0], at * stretch[1] }, read, longestRead);
                return read;
            };
            const auto taken = tapsAt (fade.time());
            const auto leaving = fade.isFading() ? tapsAt (fade.leftTime()) : taken;
            for (size_t ch = 0; ch < 2; ++ch)
                taps[ch][j] = fade.blend (taken[ch], leaving[ch]);
            phase += phaseStep;
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            float* tap = taps[ch];
            if (diffuses)
            {
                float diffused[longestSpan];
                std::copy (tap, tap + count, diffused);
                for (auto& diffuser : diffusers[ch])
                    diffuser.processSpan (diffused, count, styledStage::diffuserGain);
                for (int j = 0; j < count; ++j)
                    tap[j] += (diffused[j] - tap[j]) * diffusion;
            }

            float tone = toneState[ch], lowCut = lowCutState[ch];
            for (int j = 0; j < count; ++j)
            {
                lowPass (tone, tap[j], toneK);
                lowPass (lowCut, tone, lowCutK);
                echo[ch][j] = tone - lowCut;
            }
            toneState[ch] = tone;
            lowCutState[ch] = lowCut;
        }

        // The echoes saturate on their way back into the lines.
        float saturated[2][longestSpan];
        for (int ch = 0; ch < 2; ++ch)
            libraryTanhSpan (echo[ch], saturated[ch], count);

        for (int j = 0; j < count; ++j)
        {
            const int i = from + j;
            const float input[2] = { left[i], right[i] };
            lines.push ({ input[0] + saturated[fedBack][j] * feedback, input[1] + saturated[1 - fedBack][j] * feedback });
            left[i] = input[0] + mix * ducks[j] * echo[0][j];
            right[i] = input[1] + mix * ducks[j] * echo[1][j];
        }
    }
}
