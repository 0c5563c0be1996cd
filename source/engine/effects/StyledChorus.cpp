#include "engine/effects/StyledChorus.h"

#include "engine/SpanLength.h"
#include "engine/dsp/LibraryTanhSpan.h"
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
    const int voiceCount = voices();
    const double depthMs = base[VoiceEffects::chorusDepth] * (currentStyle == 1 ? 2.5 : 5.5);
    const double centreMs = settings.centre * 1000.0 + 7.0;
    const double samplesPerMs = sampleRate / 1000.0;
    const float feedback = settings.feedback * 0.65f;
    const float share = 1.0f / (float) voiceCount;
    const float width = settings.width;
    const float coefficient = toneCoefficient;
    const double newStep = base[VoiceEffects::chorusRate] / sampleRate;

    // Every read of a stretch no longer than the shortest delay reaches back past what the stretch
    // writes: its taps are all read first, each read as far back from the stretch's start as it
    // lies from its own sample (the same samples, the same fractions), and the writes come last.
    // No voice reads closer than the centre less the deepest movement (1.23 times the depth; the
    // margin covers the sines' rounding), nor further than 50 ms, well within the line: no read
    // is held to the line's bounds, so moving one back by whole samples keeps its fraction.
    const double longest = styledStage::longestRead (lines[0]);
    const int shortestDelay = (int) std::min ((centreMs - 1.23 * depthMs) * samplesPerMs * 0.99, (double) longestSpan);

    float sums[2][longestSpan], saturated[2][longestSpan];
    for (int from = 0, count = 0; from < n; from += count)
    {
        count = std::min ({ longestSpan, n - from, std::max (1, shortestDelay - 1) });
        for (int j = 0; j < count; ++j)
        {
            const auto& wobble = sines.at (phase, step);
            const double ahead = (double) j;
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto& line = lines[ch];
                const auto* voiceWobble = wobble.data() + 16 * ch;
                std::array<double, 8> at;
                for (size_t u = 0; u < 8; ++u)
                    at[u] = ((voiceWobble[u] + 0.23 * voiceWobble[u + 8]) * depthMs + voiceSpacingMs[u] + centreMs) * samplesPerMs - ahead;

                std::array<float, 8> voiceTaps;
#if ZURE_WIDE_VECTORS
                if constexpr (wideVectors)
                    line.eightTapsWide (at, voiceTaps, longest);
                else
#endif
                    line.taps (at, voiceTaps, longest);
                float sum = 0.0f;
                for (int u = 0; u < voiceCount; ++u)
                    sum += voiceTaps[(size_t) u] * share;
                sums[ch][j] = sum;
            }
            step = newStep;
            phase += step;
        }

        // Each sample feeds back the wet output of the one before it.
        for (int ch = 0; ch < 2; ++ch)
        {
            float* wet = sums[ch];
            saturated[ch][0] = feedbackState[ch];
            float tone = toneState[ch];
            for (int j = 0; j < count; ++j)
            {
                wet[j] = lowPass (tone, wet[j], coefficient);
                if (j + 1 < count)
                    saturated[ch][j + 1] = wet[j];
            }
            toneState[ch] = tone;
            feedbackState[ch] = wet[count - 1];
            libraryTanhSpan (saturated[ch], saturated[ch], count);
        }

        for (int j = 0; j < count; ++j)
        {
            const int i = from + j;
            const float input[2] = { left[i], right[i] };
            for (int ch = 0; ch < 2; ++ch)
                lines[ch].push (input[ch] + saturated[ch][j] * feedback);

            const float mid = (sums[0][j] + sums[1][j]) * 0.5f;
            const float side = (sums[0][j] - sums[1][j]) * 0.5f * width;
            left[i] = input[0] + (mid + side - 0.5f * input[0]) * mix;
            right[i] = input[1] + (mid - side - 0.5f * input[1]) * mix;
        }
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
