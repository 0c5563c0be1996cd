/*
 * Runs one voice's two LFOs and adds their depth-scaled output to a sum per target. prepare seeds
 * and clears them; configure turns each LFO's row of raw values into target, shape, rate and
 * depth, and sets active, which tells whether advance has work. advance then moves each LFO with a
 * target one sample along straight segments, and restartAtHit returns retriggering ones to phase
 * zero.
 */
#include "engine/modulation/VoiceModulation.h"

#include "engine/dsp/Xorshift32.h"
#include "engine/dsp/ChoiceIndex.h"

#include <cmath>

const juce::StringArray VoiceModulation::targetNames { "Off", "Pitch", "Filter cutoff", "Wavetable frame", "Level", "Pan", "Drive" };
const juce::StringArray VoiceModulation::shapeNames { "Sine", "Triangle", "Saw up", "Square", "Sample & hold" };
const juce::StringArray VoiceModulation::divisionNames { "1/32", "1/16", "1/8", "1/4", "1/2", "1 bar", "2 bars", "4 bars" };

juce::String VoiceModulation::key (int lfo, int field)
{
    return "mod" + juce::String (lfo + 1) + fieldNames[field];
}

namespace
{
double shapeValue (int shape, double phase, double held) noexcept
{
    switch (shape)
    {
        // Starts at -1, peaks at 1 at phase 0.5 and falls back, whereas the sine starts at 0.
        case VoiceModulation::triangle:      return 1.0 - 4.0 * std::abs (phase - 0.5);
        case VoiceModulation::sawUp:         return 2.0 * phase - 1.0;
        case VoiceModulation::square:        return phase < 0.5 ? 1.0 : -1.0;
        case VoiceModulation::sampleAndHold: return held;
        default:                             return std::sin (juce::MathConstants<double>::twoPi * phase);
    }
}
} // namespace

void VoiceModulation::Lfo::draw() noexcept
{
    // Half of 4294967295 as the divisor scales a 32-bit draw to 0 to 2, then 1 is taken off to
    // centre it.
    held = (double) xorshift32 (rng) / 2147483647.5 - 1.0;
}

void VoiceModulation::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (int n = 0; n < numLfos; ++n)
    {
        auto& lfo = lfos[n];
        lfo.target = 0;
        lfo.shape = 0;
        lfo.countdown = 0;
        lfo.retrigger = true;
        lfo.phase = lfo.increment = lfo.value = lfo.valueStep = 0.0;

        // Every voice starts from the same generator states, so held sequences repeat after a prepare.
        lfo.rng = firstSeed + (uint32_t) (127 * n);
        lfo.draw();

        lfo.depth.reset ((int) std::floor (0.01 * sampleRate));
        lfo.depth.setCurrentAndTargetValue (0.0);
    }
}

void VoiceModulation::configure (const Values& values, double bpm, bool reset) noexcept
{
    bool anyActive = false;

    for (int n = 0; n < numLfos; ++n)
    {
        auto& lfo = lfos[n];
        const auto& v = values[(size_t) n];

        const int target = choiceIndex (v[targetField], numTargets - 1);
        // A new target starts from zero instead of inheriting the old one's value; countdown 0
        // makes the next advance begin a fresh segment.
        if (target != lfo.target)
        {
            lfo.target = target;
            lfo.countdown = 0;
            lfo.value = 0.0;
            lfo.valueStep = 0.0;
        }

        lfo.shape = choiceIndex (v[shapeField], 4);
        lfo.retrigger = isOn (v[retriggerField]);

        // Synced, a 1/4 division is one beat, so 120 bpm gives 120 / (1 * 60) = 2 Hz.
        double rate = isOn (v[syncField]) ? bpm / (beats[choiceIndex (v[divisionField], 7)] * 60.0) : (double) v[rateField];
        if (! (rate >= 0.01)) // also catches NaN
            rate = 0.01;
        rate = std::fmin (rate, 100.0);
        lfo.increment = rate / sampleRate;

        const double depth = std::isfinite (v[depthField]) ? (double) v[depthField] : 0.0;
        lfo.depth.snapOrRamp (depth, reset);

        // A depth ramping down to zero still counts as active, so the modulation fades out instead
        // of stopping short.
        if (target >= 1 && (depth != 0.0 || lfo.depth.isSmoothing()))
            anyActive = true;
    }

    active = anyActive;
}

void VoiceModulation::advance (Sums& sums) noexcept
{
    for (auto& lfo : lfos)
    {
        if (lfo.target == off)
            continue;

        if (lfo.countdown > 0)
        {
            --lfo.countdown;
            lfo.value += lfo.valueStep;
        }
        else
        {
            // The segment aims at the shape's value now and reaches it 32 samples later: from 0 to
            // 1, each step is 0.03125.
            const double r = shapeValue (lfo.shape, lfo.phase, lfo.held);
            lfo.valueStep = (r - lfo.value) / (double) segmentLength;
            lfo.countdown = segmentLength - 1;
            lfo.value += lfo.valueStep;
        }

        lfo.phase += lfo.increment;
        if (lfo.phase >= 1.0)
        {
            lfo.phase -= std::floor (lfo.phase);
            lfo.draw();
        }

        sums[(size_t) lfo.target] += lfo.value * lfo.depth.getNextValue();
    }
}

void VoiceModulation::restartAtHit() noexcept
{
    for (auto& lfo : lfos)
    {
        if (! lfo.retrigger)
            continue;

        lfo.phase = 0.0;
        // The value is kept, so the restart glides to the new phase over one segment without a
        // jump.
        lfo.countdown = 0;
        if (lfo.shape == sampleAndHold)
            lfo.draw();
    }
}
