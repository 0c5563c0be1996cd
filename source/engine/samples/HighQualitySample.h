#pragma once

#include "engine/samples/DrumSample.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

/** A voice's sample region, filtered and halved in rate level by level, for fast playback.

    Level 0 is the region itself, level L (1..12) the region at 1 / 2^L of its rate: frame l of
    level L sits at region frame l · 2^L. A read picks the level whose rate brings the remaining
    speed below 2 and interpolates it with a Blackman-windowed sinc of 64 to 128 taps.

    Immutable once built; shared as a pointer to const and read by the audio thread. */
class HighQualitySample
{
public:
    static constexpr int numLevels = 12;

    /** Points of the reading kernel per sample period, and the kernel's reach in periods. */
    static constexpr int kernelSteps = 256;
    static constexpr int kernelReach = 32;
    static constexpr int kernelPoints = kernelSteps * kernelReach + 1;
    using Kernel = std::array<float, kernelPoints>;

    /** Half-width of the decimation filter that makes each level from the one below. */
    static constexpr int decimationHalfWidth = 48;
    using DecimationTaps = std::array<double, 2 * decimationHalfWidth + 1>;

    /** Builds every level of the region; null when `cancelled` says yes, which it is asked before
        every 1,024 output frames of each channel of each level. The trim must lie within the
        source's frames. Not for the audio thread. */
    static std::shared_ptr<const HighQualitySample> build (std::shared_ptr<const DrumSample> source, DrumSample::Trim trim,
                                                           const std::function<bool()>& cancelled);

    /** One stereo frame of a level (0..12) at an absolute source position; speed is in source
        frames per output sample. Frames outside the level count as silence. Audio thread: no
        allocation, no lock. */
    DrumSample::StereoFrame readLevel (double position, double speed, int level) const noexcept;

    /** The frame at a source position for a playback speed: the level that brings the speed below
        2, blended into the next one while the remaining speed rises from 1.8 to 2. */
    DrumSample::StereoFrame read (double position, double speed) const noexcept;

    /** Frames of a level, 0..12. */
    int levelLength (int level) const noexcept;

    /** The windowed sinc that readLevel stretches, tabulated once per process. */
    static const Kernel& kernel();

    /** The low-pass that precedes each halving: cutoff at 0.45 of the input's Nyquist frequency,
        Blackman window, DC gain 1. Index i + 48 holds tap i. */
    static DecimationTaps decimationTaps();

    const std::shared_ptr<const DrumSample> source;
    const DrumSample::Trim trim;

    /** levels[L - 1] holds level L. */
    const std::vector<juce::AudioBuffer<float>> levels;

private:
    HighQualitySample (std::shared_ptr<const DrumSample> sourceSample, DrumSample::Trim region,
                       std::vector<juce::AudioBuffer<float>> halvedLevels);

    struct Frames
    {
        const float* left = nullptr;
        const float* right = nullptr;
        int length = 0;
    };

    Frames framesOf (int level) const noexcept;
};
