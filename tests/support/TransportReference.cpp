/*
 * Works out expected step starts, hit positions and click samples directly, with no state kept
 * between calls. stepStarts() asks stepOf() about each sample and records the changes, and
 * hitOnsets() picks from that list the steps that wrap() maps onto active ones.
 */
#include "support/TransportReference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace transportReference
{
int64_t stepOf (double beats, int stepsPerBar, double swing)
{
    // Turns quarter notes into steps: with 16 steps per bar, beat 1.5 gives x = 6. The small
    // addition keeps a position that rounding left just below a step start from counting as the
    // step before.
    const double x = beats * stepsPerBar * 0.25 + 1e-9;
    const double pairStart = 2.0 * std::floor (0.5 * x);
    // With swing 0.3 the second step of the pair at 4 starts at 5.3, so x = 5.2 is still step 4
    // and x = 5.4 is step 5.
    return (int64_t) pairStart + (x - pairStart >= swing + 1.0 ? 1 : 0);
}

int wrap (int64_t step, int length)
{
    // The C++ remainder keeps the sign of the step, hence the second round: step -1 with length 16
    // gives -1 + 16 = 15. The length must be positive.
    return (int) (((step % length) + length) % length);
}

std::vector<StepStart> stepStarts (double startBeat, double beatsPerSample, int stepsPerBar, double swing,
                                   int numSamples)
{
    std::vector<StepStart> result;
    int64_t previous = std::numeric_limits<int64_t>::min();
    for (int n = 0; n < numSamples; ++n)
    {
        // The position is computed from n each time, so rounding errors do not add up over a long
        // run.
        const auto step = stepOf (startBeat + n * beatsPerSample, stepsPerBar, swing);
        if (step != previous)
            result.push_back ({ n, step });
        previous = step;
    }
    return result;
}

std::vector<int> hitOnsets (const std::vector<StepStart>& starts, const std::vector<int>& stepsOn, int length)
{
    std::vector<int> result;
    for (const auto& start : starts)
        if (std::find (stepsOn.begin(), stepsOn.end(), wrap (start.step, length)) != stepsOn.end())
            result.push_back (start.sample + 1);
    return result;
}

std::vector<float> click (double frequency, float level, double sampleRate, int numSamples)
{
    std::vector<float> result ((size_t) numSamples, 0.0f);
    double envelope = 1.0, phase = 0.0;
    const double decay = std::exp (-1.0 / (sampleRate * 0.008));
    for (auto& sample : result)
    {
        // At 48 kHz the envelope gets this low after about 4421 samples; the rest keep their
        // initial zero.
        if (envelope <= 1e-5)
            break;
        sample = (float) (envelope * std::sin (phase)) * level;
        phase += frequency * 2.0 * M_PI / sampleRate;
        envelope *= decay;
    }
    return result;
}

float beforeMaster (float output, float masterGain)
{
    // The output must lie strictly between -1 and 1 for a finite result, and the gain must not be
    // zero.
    return std::atanh (output) / masterGain;
}
} // namespace transportReference
