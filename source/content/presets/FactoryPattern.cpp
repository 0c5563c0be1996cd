#include "content/presets/FactoryPattern.h"

#include "Plugin.h"
#include "content/presets/FactoryPresets.h"
#include "processor/ParameterWriter.h"
#include "processor/StepCells.h"

namespace factoryPresets
{
namespace
{
constexpr int kick = 0, snare = 1, clap = 2, closedHat = 3, openHat = 4, lowTom = 5, highTom = 6,
              percussion = 7, snare2 = 8, midTom = 9, kick2 = 10;

/** Puts every step of every voice back to a cleared grid. Only the parameters that differ are
    written, so that the host hears about the steps that change and not about all of them. */
void clearSteps (const Radir& radir, const ParameterWriter& write)
{
    const auto target = stepCells::cleared (write.parameters);
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
        {
            const auto current = stepCells::read (radir, v, s);
            for (int k = 0; k < numStepFields; ++k)
                if (current[(size_t) k] != target[(size_t) k]) // a NaN must be rewritten too
                    write.gestured (Radir::stepID (v, s, stepFieldNames[k]), target[(size_t) k]);
        }
}

/** Writes hits at sixteenth positions, stretched onto the grid of the pattern's resolution. */
struct Hits
{
    const ParameterWriter& write;
    int shift;

    int step (int sixteenth) const { return sixteenth << shift; }

    void atStep (int voice, int stepIndex, float velocity) const
    {
        write.gestured (Radir::stepID (voice, stepIndex, "on"), 1.0f);
        write.gestured (Radir::stepID (voice, stepIndex, "vel"), velocity);
    }

    void at (int voice, int sixteenth, float velocity) const { atStep (voice, step (sixteenth), velocity); }
};
} // namespace

void writePattern (Radir& radir, int preset)
{
    const ParameterWriter write (radir.parameters);
    const int styleIndex = preset / numVariants;
    const int variant = preset % numVariants;
    const auto& style = styles[(size_t) styleIndex];
    const bool trapOrDrill = styleIndex == trap || styleIndex == drill;

    // Tells later readers of the kit that bars 1 and 2 hold written content.
    write.parameters.state.setProperty ("patternKnownBars", 3, nullptr);

    clearSteps (radir, write);
    write.gestured ("bars", 2.0f);
    write.gestured ("resolution", trapOrDrill ? 2.0f : 1.0f); // 32 or 16 steps per bar
    write.gestured ("swing", style.swing);

    const Hits hits { write, trapOrDrill ? 1 : 0 };
    const bool clapOnBackbeat = styleIndex == synthPop || styleIndex == hardRock || styleIndex == house;
    const bool openHatOffbeats = styleIndex == house || styleIndex == techno;

    for (int bar = 0; bar < 2; ++bar)
        for (int p = 0; p < templateLength; ++p)
        {
            const int sixteenth = templateLength * bar + p;

            if (style.kick[p] == 'x')
                hits.at (kick, sixteenth, 0.93f);
            if (style.snare[p] == 'x')
                hits.at (snare, sixteenth, p % 8 == 4 ? 0.9f : 0.38f);
            if (style.hat[p] == 'x')
                hits.at (closedHat, sixteenth, p % 4 == 0 ? 0.65f : 0.43f);
            if (style.perc[p] == 'x')
                hits.at (percussion, sixteenth, 0.4f + 0.1f * (float) variant);
            if (clapOnBackbeat && p % 8 == 4)
                hits.at (clap, sixteenth, 0.55f);
            if (openHatOffbeats && p % 4 == 2)
                hits.at (openHat, sixteenth, 0.48f);

            // The second bar of the trap styles ends in a hat roll on the thirty-seconds.
            if (bar == 1 && trapOrDrill && p >= 12)
            {
                hits.atStep (closedHat, hits.step (sixteenth) + 1, 0.33f);
                if (variant == 2 && p % 2 == 1)
                    hits.at (snare2, sixteenth, 0.5f);
            }
        }

    if (styleIndex != ambient)
    {
        static constexpr int kick2Fill[numVariants] = { 22, 19, 27 };
        hits.at (kick2, kick2Fill[variant], 0.55f);
        hits.at (snare2, 30, 0.55f);
    }

    if (styleIndex == synthPop || styleIndex == ambient || styleIndex == experimental || styleIndex == hardRock)
    {
        hits.at (highTom, 26, 0.65f);
        hits.at (midTom, 28, 0.6f);
        hits.at (lowTom, 31, 0.65f);
    }

    if (variant == 1)
        hits.at (kick, 29, 0.72f);
    else if (variant == 2)
        for (int sixteenth : { 7, 23, 29 })
            hits.at (snare2, sixteenth, 0.42f);
}
} // namespace factoryPresets
