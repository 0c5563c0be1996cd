#include "engine/effects/StyledEcho.h"

#include "engine/dsp/LibraryTanh.h"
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

    for (int i = 0; i < n; ++i)
    {
        const float input[2] = { left[i], right[i] };
        followPeak (envelope, std::max (std::abs (input[0]), std::abs (input[1])), attack, release);

        fade.follow (time);
        const auto& wobbles = sines.at (phase, phaseStep);
        const double stretch[2] = { 1.0 * (1.0 + motion * wobbles[0]), secondScale * (1.0 + motion * wobbles[1]) };
        const auto tapsAt = [&] (double at)
        {
            std::array<float, 2> taps;
            lines.taps ({ at * stretch[0], at * stretch[1] }, taps, longestRead);
            return taps;
        };
        const auto taken = tapsAt (fade.time());
        const auto leaving = fade.isFading() ? tapsAt (fade.leftTime()) : taken;

        float echo[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            float tap = fade.blend (taken[(size_t) ch], leaving[(size_t) ch]);

            if (diffuses)
            {
                float diffused = tap;
                for (auto& diffuser : diffusers[ch])
                    diffused = diffuser.process (diffused, styledStage::diffuserGain);
                tap += (diffused - tap) * diffusion;
            }

            lowPass (toneState[ch], tap, toneK);
            lowPass (lowCutState[ch], toneState[ch], lowCutK);
            echo[ch] = toneState[ch] - lowCutState[ch];
        }

        const float duck = 1.0f / (duckScale * envelope + 1.0f);
        lines.push ({ input[0] + libraryTanh (echo[fedBack]) * feedback,
                      input[1] + libraryTanh (echo[1 - fedBack]) * feedback });

        left[i] = input[0] + mix * duck * echo[0];
        right[i] = input[1] + mix * duck * echo[1];
        phase += phaseStep;
    }
}
