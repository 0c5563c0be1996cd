#include "engine/effects/StyledChorus.h"

#include "engine/dsp/LibraryTanh.h"
#include "engine/effects/StyledStageParts.h"

#include <algorithm>
#include <array>

namespace
{
/** Chorus voice u sits 0.83 u ms further back than the centre. */
constexpr std::array<double, 8> voiceSpacingMs { 0.83 * 0, 0.83 * 1, 0.83 * 2, 0.83 * 3,
                                                 0.83 * 4, 0.83 * 5, 0.83 * 6, 0.83 * 7 };
} // namespace

StyledChorus::StyledChorus() noexcept
{
    layOutVoices();
}

void StyledChorus::layOutVoices() noexcept
{
    // Voice u of n has the angle (1 + 0.073 u) · φ + u / n + channel offset in cycles, and a
    // slower component at 0.371 times that angle plus u radians.
    constexpr double inverseTwoPi = 0.15915494309189535;
    const int count = voices();
    std::array<double, 32> rates {}, offsets {};
    for (int ch = 0; ch < 2; ++ch)
        for (int u = 0; u < count; ++u)
        {
            const double rate = 1.0 + 0.073 * u;
            const double offset = (double) u / count + (ch == 0 ? 0.0 : 0.21);
            const auto first = (size_t) (16 * ch + u), second = first + 8;
            rates[first] = rate;
            offsets[first] = offset;
            rates[second] = 0.371 * rate;
            offsets[second] = 0.371 * offset + u * inverseTwoPi;
        }
    sines.setLayout (rates, offsets);
}

void StyledChorus::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& line : lines)
        line.allocate (styledStage::samplesFor (0.12, sampleRate) + 4);
    clear();
}

void StyledChorus::setStyle (int newStyle) noexcept
{
    currentStyle = newStyle;
    layOutVoices();
    clear();
}

void StyledChorus::configure (const Settings& newSettings) noexcept
{
    settings = newSettings;
    toneCoefficient = styledStage::coefficient (settings.tone, sampleRate);
}

void StyledChorus::clear() noexcept
{
    for (auto& line : lines)
        line.clear();
    phase = step = 0.0;
    sines.restart();
    std::fill (std::begin (toneState), std::end (toneState), 0.0f);
    std::fill (std::begin (feedbackState), std::end (feedbackState), 0.0f);
}

template <bool wideVectors>
[[gnu::always_inline]] inline void StyledChorus::span (float* left, float* right, int n,
                                                       const VoiceEffects::Values& base) noexcept
{
    const float mix = base[VoiceEffects::chorusMix];
    if (! VoiceEffects::isMixing (mix))
    {
        clear();
        return;
    }

    // What holds for the whole span is worked out once, into locals that the loop keeps in registers.
    const int count = voices();
    const double depthMs = base[VoiceEffects::chorusDepth] * (currentStyle == 1 ? 2.5 : 5.5);
    const double centreMs = settings.centre * 1000.0 + 7.0;
    const double samplesPerMs = sampleRate / 1000.0;
    const float feedback = settings.feedback * 0.65f;
    const float share = 1.0f / (float) count;
    const float width = settings.width;
    const float coefficient = toneCoefficient;
    const double newStep = base[VoiceEffects::chorusRate] / sampleRate;

    for (int i = 0; i < n; ++i)
    {
        const float input[2] = { left[i], right[i] };
        const auto& wobble = sines.at (phase, step);

        float wet[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& line = lines[ch];
            const auto* voiceWobble = wobble.data() + 16 * ch;
            std::array<double, 8> at;
            for (size_t u = 0; u < 8; ++u)
                at[u] = ((voiceWobble[u] + 0.23 * voiceWobble[u + 8]) * depthMs + voiceSpacingMs[u] + centreMs) * samplesPerMs;

            std::array<float, 8> voiceTaps;
#if ZURE_WIDE_VECTORS
            if constexpr (wideVectors)
                line.eightTapsWide (at, voiceTaps, styledStage::longestRead (line));
            else
#endif
                line.taps (at, voiceTaps, styledStage::longestRead (line));
            float sum = 0.0f;
            for (int u = 0; u < count; ++u)
                sum += voiceTaps[(size_t) u] * share;

            wet[ch] = lowPass (toneState[ch], sum, coefficient);
            line.push (input[ch] + libraryTanh (feedbackState[ch]) * feedback);
            feedbackState[ch] = wet[ch];
        }

        const float mid = (wet[0] + wet[1]) * 0.5f;
        const float side = (wet[0] - wet[1]) * 0.5f * width;
        left[i] = input[0] + (mid + side - 0.5f * input[0]) * mix;
        right[i] = input[1] + (mid - side - 0.5f * input[1]) * mix;
        step = newStep;
        phase += step;
    }
}

void StyledChorus::processPlain (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    span<false> (left, right, n, base);
}

#if ZURE_WIDE_VECTORS
// The same chorus built for 256-bit vectors; what it inlines is built that way too.
void StyledChorus::processWide (float* left, float* right, int n, const VoiceEffects::Values& base) noexcept
{
    span<true> (left, right, n, base);
}
#endif
