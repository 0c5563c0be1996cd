#include "engine/wavetables/CustomTable.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace zevividoz
{
namespace
{
constexpr int fftOrder = 10;
static_assert (1 << fftOrder == CustomTable::cycleLength);

/** The largest mean that a normalised cycle keeps: what rounding each value to float leaves. */
constexpr double roundingMean = 1.0 / (1 << 24);

/** The cycle without its DC, scaled down to peak 1 when it is louder; false when a value is not
    finite. A cycle that is normalised already stays exactly as it is, so that a table rebuilt from
    its own cycles (a restored kit) is the table that was saved. */
bool normalise (CustomTable::Cycle& cycle)
{
    double sum = 0.0, largest = 0.0;
    for (float x : cycle)
    {
        if (! std::isfinite (x))
            return false;
        sum += x;
        largest = juce::jmax (largest, (double) std::abs (x));
    }

    const double mean = sum / CustomTable::cycleLength;
    if (std::abs (mean) <= roundingMean && largest <= 1.0)
        return true;

    double peak = 0.0;
    for (float x : cycle)
        peak = juce::jmax (peak, std::abs (x - mean));

    const double divisor = juce::jmax (peak, 1.0);
    for (float& x : cycle)
        x = (float) ((x - mean) / divisor);

    return true;
}
} // namespace

std::unique_ptr<CustomTable> CustomTable::fromCycles (std::vector<Cycle> cycles, juce::String name)
{
    if (cycles.empty() || cycles.size() > (size_t) maxFrames)
        return nullptr;

    auto table = std::make_unique<CustomTable>();
    table->name = std::move (name);
    table->frames.reserve (cycles.size());

    for (auto& cycle : cycles)
    {
        if (! normalise (cycle))
            return nullptr;
        table->frames.push_back (build (cycle));
    }

    table->cycles = std::move (cycles);
    return table;
}

CustomTable::Levels CustomTable::build (const Cycle& cycle)
{
    juce::dsp::FFT fft (fftOrder);
    std::array<float, 2 * cycleLength> spectrum {};
    std::copy (cycle.begin(), cycle.end(), spectrum.begin());
    fft.performRealOnlyForwardTransform (spectrum.data());

    Levels levels {};
    for (int k = 0; k < numLevels; ++k)
    {
        // Level k keeps harmonics 1 .. 2^k; the inverse rebuilds the upper half from the lower.
        auto work = spectrum;
        work[0] = work[1] = 0.0f;
        for (int bin = (1 << k) + 1; bin <= cycleLength / 2; ++bin)
            work[(size_t) (2 * bin)] = work[(size_t) (2 * bin + 1)] = 0.0f;

        fft.performRealOnlyInverseTransform (work.data());

        auto& level = levels[(size_t) k];
        std::copy (work.begin(), work.begin() + cycleLength, level.begin());
        level[cycleLength] = level[0];
    }

    return levels;
}

float CustomTable::read (double phase, double increment, float morph) const noexcept
{
    if (frames.empty())
        return 0.0f;

    // The highest level whose top harmonic stays below 0.45 of the sample rate.
    const double step = std::abs (increment);
    int level = numLevels - 1;
    while (level > 0 && ! ((double) (1 << level) * step < 0.45))
        --level;

    const int last = (int) frames.size() - 1;
    const float amount = morph > 0.0f ? juce::jmin (morph, 1.0f) : 0.0f;
    const float position = amount * (float) last;
    const int first = juce::jmin ((int) position, last);
    const int second = juce::jmin (first + 1, last);
    const float frameFraction = position - (float) first;

    // A phase just below a whole number can round up to a full cycle; that point equals sample 0.
    double x = (phase - std::floor (phase)) * cycleLength;
    if (! (x >= 0.0 && x < (double) cycleLength))
        x = 0.0;
    const int j = (int) x;
    const float fraction = (float) (x - j);

    const auto& a = frames[(size_t) first][(size_t) level];
    const auto& b = frames[(size_t) second][(size_t) level];
    const float va = a[(size_t) j] + fraction * (a[(size_t) j + 1] - a[(size_t) j]);
    const float vb = b[(size_t) j] + fraction * (b[(size_t) j + 1] - b[(size_t) j]);
    return va + (vb - va) * frameFraction;
}
} // namespace zevividoz
