#include "engine/samples/HighQualitySample.h"
#include "engine/samples/StretchedKernel.h"

#include <cmath>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

/** Output frames between two questions whether the build is still wanted. */
constexpr int cancelInterval = 1024;

double blackman (double x, double halfWidth) noexcept
{
    return 0.42 + 0.5 * std::cos (pi * x / halfWidth) + 0.08 * std::cos (2.0 * pi * x / halfWidth);
}

/** One output frame of a halving: the filter centred on input frame `centre`, with the input
    frames outside 0..length - 1 left out (no renormalisation at the edges). */
double decimate (const float* input, int length, int centre, const HighQualitySample::DecimationTaps& taps) noexcept
{
    constexpr int half = HighQualitySample::decimationHalfWidth;
    const double* tap = taps.data() + half;

    if (centre - half >= 0 && centre + half < length)
    {
        // The filter is symmetric, so the two sides share a multiplication.
        double sum = tap[0] * input[centre];
        for (int i = 1; i <= half; ++i)
            sum += tap[i] * ((double) input[centre - i] + (double) input[centre + i]);
        return sum;
    }

    const int first = juce::jmax (-half, -centre);
    const int last = juce::jmin (half, length - 1 - centre);
    double sum = 0.0;
    for (int i = first; i <= last; ++i)
        sum += tap[i] * input[centre + i];
    return sum;
}

HighQualitySample::Kernel makeKernel()
{
    HighQualitySample::Kernel table {};
    table[0] = 0.9f;
    for (int k = 1; k < HighQualitySample::kernelPoints; ++k)
    {
        const double x = (double) k / HighQualitySample::kernelSteps;
        table[(size_t) k] = (float) (std::sin (0.9 * pi * x) / (pi * x) * blackman (x, HighQualitySample::kernelReach));
    }
    return table;
}
} // namespace

HighQualitySample::HighQualitySample (std::shared_ptr<const DrumSample> sourceSample, DrumSample::Trim region,
                                      std::vector<juce::AudioBuffer<float>> halvedLevels)
    : source (std::move (sourceSample)), trim (region), levels (std::move (halvedLevels))
{
}

const HighQualitySample::Kernel& HighQualitySample::kernel()
{
    static const Kernel table = makeKernel();
    return table;
}

HighQualitySample::DecimationTaps HighQualitySample::decimationTaps()
{
    DecimationTaps taps {};
    double sum = 0.0;
    for (int i = -decimationHalfWidth; i <= decimationHalfWidth; ++i)
    {
        const double sinc = i == 0 ? 0.45 : std::sin (0.45 * pi * i) / (pi * i);
        const double tap = blackman (i, decimationHalfWidth) * sinc;
        taps[(size_t) (i + decimationHalfWidth)] = tap;
        sum += tap;
    }

    for (auto& tap : taps)
        tap /= sum;
    return taps;
}

std::shared_ptr<const HighQualitySample> HighQualitySample::build (std::shared_ptr<const DrumSample> source,
                                                                   DrumSample::Trim trim,
                                                                   const std::function<bool()>& cancelled)
{
    if (source == nullptr || trim.start < 0 || trim.start >= trim.end || trim.end > source->frames())
    {
        jassertfalse;
        return nullptr;
    }

    StretchedKernel::get();
    const auto taps = decimationTaps();
    const int channels = source->channels();

    std::vector<juce::AudioBuffer<float>> levels;
    levels.reserve (numLevels);

    int inputLength = trim.end - trim.start;
    for (int level = 1; level <= numLevels; ++level)
    {
        const int outputLength = (inputLength + 1) / 2;
        juce::AudioBuffer<float> output (channels, outputLength);

        for (int ch = 0; ch < channels; ++ch)
        {
            const float* input = level == 1 ? source->audio.getReadPointer (ch) + trim.start
                                            : levels.back().getReadPointer (ch);
            float* out = output.getWritePointer (ch);

            for (int l = 0; l < outputLength; ++l)
            {
                if (l % cancelInterval == 0 && cancelled())
                    return nullptr;

                out[l] = (float) decimate (input, inputLength, 2 * l, taps);
            }
        }

        levels.push_back (std::move (output));
        inputLength = outputLength;
    }

    return std::shared_ptr<const HighQualitySample> (new HighQualitySample (std::move (source), trim, std::move (levels)));
}

int HighQualitySample::levelLength (int level) const noexcept
{
    return framesOf (level).length;
}

HighQualitySample::Frames HighQualitySample::framesOf (int level) const noexcept
{
    if (level <= 0)
    {
        const auto& audio = source->audio;
        return { audio.getReadPointer (0) + trim.start, audio.getReadPointer (audio.getNumChannels() - 1) + trim.start,
                 trim.end - trim.start };
    }

    const auto& audio = levels[(size_t) juce::jmin (level, numLevels) - 1];
    return { audio.getReadPointer (0), audio.getReadPointer (audio.getNumChannels() - 1), audio.getNumSamples() };
}

DrumSample::StereoFrame HighQualitySample::readLevel (double position, double speed, int level) const noexcept
{
    level = juce::jlimit (0, numLevels, level);
    const auto frames = framesOf (level);
    const double scale = 1.0 / (double) (1 << level); // exact, and no library call per read

    // The kernel widens with the speed left over at this level, so its cutoff follows it down.
    double r = speed * scale;
    r = r > 1.0 ? (r < 2.0 ? r : 2.0) : 1.0; // also turns NaN into 1
    const int n = (int) std::ceil (kernelReach * r);

    // Also keeps NaN and far-away positions from reaching the integer conversion below.
    const double a = (position - trim.start) * scale;
    if (! (a > -n - 1.0 && a < frames.length + n + 1.0))
        return {};

    const int h = (int) std::floor (a);
    const double frac = a - h;

    // A frame outside the level is silence, but its weight still counts: near an edge the taps
    // read a copy with zeros in place of the missing frames.
    const int first = h + 1 - n;
    const int count = StretchedKernel::framesRead (n);
    const float* left;
    const float* right;
    float paddedLeft[StretchedKernel::maxFramesRead], paddedRight[StretchedKernel::maxFramesRead];
    if (first < 0 || first + count > frames.length)
    {
        for (int q = 0; q < count; ++q)
        {
            const int k = first + q;
            const bool inside = k >= 0 && k < frames.length;
            paddedLeft[q] = inside ? frames.left[k] : 0.0f;
            paddedRight[q] = inside ? frames.right[k] : 0.0f;
        }
        left = paddedLeft;
        right = paddedRight;
    }
    else
    {
        left = frames.left + first;
        right = frames.right + first;
    }

    const auto sums = StretchedKernel::get().sum (frac, r, n, left, right);
    if (std::abs (sums.weight) > 1e-9)
        return { (float) (sums.left / sums.weight), (float) (sums.right / sums.weight) };

    return {};
}

DrumSample::StereoFrame HighQualitySample::read (double position, double speed) const noexcept
{
    double remaining = speed > 1.0 ? speed : 1.0;
    int level = 0;
    while (remaining >= 2.0 && level < numLevels)
    {
        remaining /= 2.0;
        ++level;
    }

    auto frame = readLevel (position, speed, level);

    // Just below a halving the next level takes over along a smoothstep, so a pitch sweep
    // crosses the levels without a jump in brightness.
    if (level < numLevels && remaining > 1.8)
    {
        const auto next = readLevel (position, speed, level + 1);
        const float w = (float) ((remaining - 1.8) * 5.0);
        const float s = w * w * (3.0f - 2.0f * w);
        frame.left += s * (next.left - frame.left);
        frame.right += s * (next.right - frame.right);
    }

    return frame;
}
