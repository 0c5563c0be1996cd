#pragma once

#include "engine/RawValues.h"
#include "engine/dsp/LinearRamp.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** The two LFOs of one voice. They run in straight segments of 32 samples and add their output,
    scaled by depth, to one sum per target. */
class VoiceModulation
{
public:
    static constexpr int numLfos = 2;
    static constexpr int numFields = 7;
    static constexpr int numTargets = 7;
    static constexpr int segmentLength = 32;
    static constexpr uint32_t firstSeed = 0x5A756E74;

    enum Target { off = 0, pitch, filterCutoff, wavetableFrame, level, pan, drive };
    enum Shape { sine = 0, triangle, sawUp, square, sampleAndHold };

    /** LFO field names, in the order of each LFO's parameters. */
    static constexpr const char* fieldNames[numFields] = { "Target", "Shape", "Rate", "Depth", "Sync", "Division", "Retrigger" };

    /** Positions in fieldNames, and in each LFO's row of Values. */
    enum Field { targetField = 0, shapeField, rateField, depthField, syncField, divisionField, retriggerField };

    /** Length of each division in beats, same index as divisionNames. */
    static constexpr double beats[8] = { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };

    static const juce::StringArray targetNames;
    static const juce::StringArray shapeNames;
    static const juce::StringArray divisionNames;

    /** "mod" + (lfo + 1) + field name; lfo 0 or 1, field 0..6. */
    static juce::String key (int lfo, int field);

    struct Lfo
    {
        int target = 0;
        int shape = 0;
        int countdown = 0;
        bool retrigger = true;
        double phase = 0.0;
        double increment = 0.0;
        double value = 0.0;
        double valueStep = 0.0;
        double held = 0.0;
        uint32_t rng = firstSeed;
        LinearRamp<double> depth;

        void draw() noexcept;
    };

    using Values = std::array<std::array<float, numFields>, numLfos>;
    using Sums = std::array<double, numTargets>;

    void prepare (double newSampleRate) noexcept;
    void configure (const Values& values, double bpm, bool reset) noexcept;

    /** One sample: both LFOs advance and add to the sums. Call only when active. */
    void advance (Sums& sums) noexcept;

    /** A hit of the voice restarts the LFOs that retrigger. */
    void restartAtHit() noexcept;

    Lfo lfos[numLfos];
    double sampleRate = 48000.0;
    bool active = false;
};
