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

#if ZURE_WIDE_VECTORS
/** Each channel's taps of its first `voiceCount` voices (four or eight), times the share, added up
    from 0 in voice order as a loop over the voices adds them, both channels side by side in one
    vector's lanes. */
[[gnu::target ("avx2")]] inline void sumsOfVoices (const float* leftTaps, const float* rightTaps, float share,
                                                   int voiceCount, float& leftSum, float& rightSum) noexcept
{
    const __m256 shares = _mm256_set1_ps (share);
    const __m256 left = _mm256_mul_ps (_mm256_loadu_ps (leftTaps), shares);
    const __m256 right = _mm256_mul_ps (_mm256_loadu_ps (rightTaps), shares);
    const __m256 even = _mm256_unpacklo_ps (left, right); // voices 0, 1 | 4, 5 of both channels
    const __m256 odd = _mm256_unpackhi_ps (left, right);  // voices 2, 3 | 6, 7 of both channels

    const auto addPairs = [] (__m128 sum, __m128 pairs)
    {
        sum = _mm_add_ps (sum, pairs);
        return _mm_add_ps (sum, _mm_movehl_ps (pairs, pairs));
    };
    __m128 sum = addPairs (_mm_setzero_ps(), _mm256_castps256_ps128 (even));
    sum = addPairs (sum, _mm256_castps256_ps128 (odd));
    if (voiceCount == 8)
    {
        sum = addPairs (sum, _mm256_extractf128_ps (even, 1));
        sum = addPairs (sum, _mm256_extractf128_ps (odd, 1));
    }
    leftSum = _mm_cvtss_f32 (sum);
    rightSum = _mm_cvtss_f32 (_mm_shuffle_ps (sum, sum, 1));
}
#endif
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
    // The wobble's calls that only rotate; a span whose first sample still takes the old step
    // leaves every call to `at`.
    int rotations = step == newStep ? sines.rotationsAhead (step) : 0;
    for (int from = 0, count = 0; from < n; from += count)
    {
        count = std::min ({ longestSpan, n - from, std::max (1, shortestDelay - 1) });
        for (int j = 0; j < count; ++j)
        {
            const auto& wobble = rotations-- > 0 ? sines.rotate() : sines.at (phase, step);
            const double ahead = (double) j;
            std::array<float, 8> voiceTaps[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto& line = lines[ch];
                const auto* voiceWobble = wobble.data() + 16 * ch;
                std::array<double, 8> at;
                for (size_t u = 0; u < 8; ++u)
                    at[u] = ((voiceWobble[u] + 0.23 * voiceWobble[u + 8]) * depthMs + voiceSpacingMs[u] + centreMs) * samplesPerMs - ahead;

#if ZURE_WIDE_VECTORS
                if constexpr (wideVectors)
                    line.eightTapsWide (at, voiceTaps[ch], longest);
                else
#endif
                    line.taps (at, voiceTaps[ch], longest);
            }

#if ZURE_WIDE_VECTORS
            if constexpr (wideVectors)
                sumsOfVoices (voiceTaps[0].data(), voiceTaps[1].data(), share, voiceCount, sums[0][j], sums[1][j]);
            else
#endif
                for (int ch = 0; ch < 2; ++ch)
                {
                    float sum = 0.0f;
                    for (int u = 0; u < voiceCount; ++u)
                        sum += voiceTaps[ch][(size_t) u] * share;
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

        // What goes into the lines and what comes out are worked out side by side; only the
        // writes go sample by sample.
        float* const inLeft = left + from;
        float* const inRight = right + from;
        float fed[2][longestSpan];
        for (int j = 0; j < count; ++j)
        {
            fed[0][j] = inLeft[j] + saturated[0][j] * feedback;
            fed[1][j] = inRight[j] + saturated[1][j] * feedback;
        }
        for (int j = 0; j < count; ++j)
        {
            lines[0].push (fed[0][j]);
            lines[1].push (fed[1][j]);
        }
        for (int j = 0; j < count; ++j)
        {
            const float input[2] = { inLeft[j], inRight[j] };
            const float mid = (sums[0][j] + sums[1][j]) * 0.5f;
            const float side = (sums[0][j] - sums[1][j]) * 0.5f * width;
            inLeft[j] = input[0] + (mid + side - 0.5f * input[0]) * mix;
            inRight[j] = input[1] + (mid - side - 0.5f * input[1]) * mix;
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
