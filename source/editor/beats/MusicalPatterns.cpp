/*
 * Builds a pattern by drawing its settings once, then going bar by bar through the basic rhythm
 * and the phrase ends, hat rolls, tom accents or fills that suit the style. All of these share one
 * random generator with the Placer, so the order of draws is part of the result: adding, removing
 * or moving one can change everything after it for an existing seed. Positions stay in 32nds of a
 * bar and are mapped to the pattern's grid when a cell is looked up.
 */
#include "editor/beats/MusicalPatterns.h"

#include <algorithm>
#include <cmath>

namespace musicalPatterns
{
namespace
{
using namespace factoryPresets;

// Styles that the rules treat alike.
bool isSparse (int style) { return style == ambient || style == downtempo; }
bool isHalfTime (int style) { return style == trap || style == drill; }
bool hasOpenHats (int style) { return style == synthPop || style == house || style == techno; }
bool hasStraightKick (int style) { return style == house || style == techno; }
bool mayDoubleClap (int style) { return style == synthPop || style == house || style == electro; }
bool mayDoubleSubKick (int style) { return style == trap || style == drill || style == electro || style == downtempo; }

bool hit (const char* bar, int sixteenth) { return bar[sixteenth] == 'x'; }

/** Places hits into a pattern; every placement uses up one draw, so that the draws always come
    in the same order for a seed. Positions are 32nds of a bar (0..31). */
class Placer
{
public:
    Placer (Pattern& target, juce::Random& source) : pattern (target), random (source) {}

    // Rounds down to the grid, so neighbours can share a step: with 8 steps per bar, positions 4
    // and 6 both give step 1.
    Pattern::Cell& cellAt (int voice, int bar, int position)
    {
        const int s = pattern.stepsPerBar;
        const int step = std::clamp (position * s / 32, 0, s - 1);
        return pattern.cells[voice][bar * s + step];
    }

    /** A hit near `base` velocity; on a step that already holds a hit, the louder one stays. */
    void place (int voice, int bar, int position, float base, float gate)
    {
        auto& cell = cellAt (voice, bar, position);
        // Drawn before the cell is checked, so a hit that loses to a louder one still uses its
        // draw. The result lies within 0.04 of the base, so 0.93 gives 0.89 to 0.97.
        const float r = random.nextFloat();
        const float velocity = std::clamp (base + (r - 0.5f) * 0.08f, 0.15f, 0.98f);
        if (! cell.on || velocity > cell.velocity)
            cell = { true, velocity, gate };
    }

    /** A run of hits from `first` to `last` (32nds): on every 32nd at 32 steps per bar, else on
        every second one. */
    template <typename Velocity>
    void roll (int voice, int bar, int first, int last, float gate, Velocity velocityAt)
    {
        // On coarser grids neighbouring 32nds would fall on the same step. A roll from 26 to 31
        // places six hits at 32 steps per bar, otherwise three, at 26, 28 and 30.
        const int stride = pattern.stepsPerBar == 32 ? 1 : 2;
        for (int position = first; position <= last; position += stride)
            place (voice, bar, position, velocityAt (position), gate);
    }

private:
    Pattern& pattern;
    juce::Random& random;
};

/** The settings drawn once per pattern, in their drawing order. */
struct Choices
{
    const char* kick;
    int hatMode;
    int percShift;
    bool clapDouble;
    bool subDouble;
};

// The two doublings draw only for styles that allow them, so the number of draws used here depends
// on the style.
Choices draw (int style, juce::Random& random)
{
    Choices c {};
    c.kick = kicks[style][random.nextInt (4)];
    c.hatMode = random.nextInt (isSparse (style) ? 3 : 5);
    c.percShift = random.nextInt (3);
    c.clapDouble = mayDoubleClap (style) && random.nextBool();
    c.subDouble = mayDoubleSubKick (style) && random.nextBool();
    return c;
}

bool closedHatPlays (int hatMode, const char* hatTemplate, int j)
{
    // Mode 0 follows the style's template, 1 plays quarters, 2 eighths, 3 eighths plus sixteenths
    // 7 and 15, and the rest every sixteenth. Sparse styles draw only modes 0 to 2.
    switch (hatMode)
    {
        case 0: return hit (hatTemplate, j);
        case 1: return j % 4 == 0;
        case 2: return j % 2 == 0;
        case 3: return j % 2 == 0 || j % 8 == 7;
        default: return true;
    }
}

/** The sixteenths of one bar: kick, snare, closed hat, percussion and open hat, step by step. */
void playBar (Placer& placer, juce::Random& random, int style, const Choices& c, int bar)
{
    const auto& templates = styles[(size_t) style];
    const bool sparse = isSparse (style);

    for (int j = 0; j < templateLength; ++j)
    {
        const int position = 2 * j;
        const bool onBeat = j % 4 == 0;

        if (hit (c.kick, j))
        {
            placer.place (kick1, bar, position, onBeat ? 0.93f : 0.77f, 0.8f);
            if (j % 8 == 0 && c.subDouble)
                placer.place (subKick, bar, position, 0.58f, 1.0f);
        }

        if (hit (templates.snare, j))
        {
            // Half-time styles have their backbeat on sixteenth 8, the others on 4 and 12. Snare
            // hits elsewhere in the template become quiet ghost notes.
            const bool backbeat = isHalfTime (style) ? j == 8 : j % 8 == 4;
            placer.place (snare1, bar, position, backbeat ? 0.88f : 0.32f, 0.8f);
            if (backbeat && c.clapDouble)
                placer.place (clap, bar, position, 0.48f, 0.8f);
        }

        if (closedHatPlays (c.hatMode, templates.hat, j))
        {
            // Sparse styles keep only the hats on sixteenths 2, 6, 10 and 14, so hat mode 1, which
            // plays quarters, leaves them without closed hats.
            if (! sparse)
                placer.place (closedHat, bar, position, onBeat ? 0.58f : (j % 2 == 0 ? 0.45f : 0.29f), 0.55f);
            else if (j % 4 == 2)
                placer.place (closedHat, bar, position, 0.45f, 0.55f);
        }

        // The shift turns the template by whole beats: with a shift of 1, sixteenth 0 reads
        // template position 4. The chance is drawn only where the template has a hit.
        if (hit (templates.perc, (4 * c.percShift + j) % templateLength)
            && random.nextFloat() < (sparse ? 0.65f : 0.5f))
            placer.place (percussion, bar, position, onBeat ? 0.42f : 0.32f, 0.8f);

        if (j % 4 == 2 && hasOpenHats (style) && random.nextFloat() < 0.7f)
        {
            placer.place (openHat, bar, position, 0.43f, 0.8f);
            placer.cellAt (closedHat, bar, position).on = false; // an open hat chokes the closed one
        }
    }
}

/** The end of a two-bar phrase: a late kick and a ghost snare. */
void endPhrase (Placer& placer, juce::Random& random, int style, int bar)
{
    if (! hasStraightKick (style) && random.nextFloat() < 0.65f)
    {
        const int voice = random.nextBool() ? kick1 : kick2;
        // Gives the even positions 18 to 30, which are sixteenths 9 to 15.
        const int position = 18 + std::min (2 * random.nextInt (7), 12);
        placer.place (voice, bar, position, 0.62f, 0.8f);
    }

    if (random.nextFloat() < 0.7f)
    {
        const int position = isHalfTime (style) ? 22 : 20 + 2 * random.nextInt (2);
        placer.place (snare2, bar, position, 0.27f, 0.8f);
    }
}

// Four 32nds in a row, late in odd-numbered bars and earlier in even ones, counting from 0. Meant
// for 32 steps per bar: on 16, positions 12 and 13 would both land on step 6.
void hatRoll (Placer& placer, juce::Random& random, int bar)
{
    if (random.nextFloat() < 0.8f)
    {
        const int p = bar % 2 == 1 ? 24 : 12;
        for (int k = 0; k < 4; ++k)
            placer.place (closedHat, bar, p + k, k % 2 == 0 ? 0.42f : 0.25f, 0.4f);
    }
}

/** What sparse styles get instead of phrase ends and fills. */
void tomAccents (Placer& placer, juce::Random& random, int bar)
{
    if (random.nextFloat() < 0.6f)
    {
        placer.place (highTom, bar, 6 + 2 * random.nextInt (4), 0.36f, 0.8f);
        if (bar % 2 == 1 && random.nextFloat() < 0.7f)
            placer.place (lowTom, bar, 26, 0.41f, 0.8f);
    }
}

void fill (Placer& placer, juce::Random& random, int bar)
{
    if (random.nextFloat() >= 0.7f)
        return;

    switch (random.nextInt (4))
    {
        case 0:
            placer.place (highTom, bar, 24, 0.58f, 0.8f);
            placer.place (midTom, bar, 28, 0.63f, 0.8f);
            placer.place (lowTom, bar, 30, 0.70f, 0.8f);
            break;
        case 1:
            // Rises from 0.3 at position 26 to 0.575 at 31, before the random spread.
            placer.roll (snare2, bar, 26, 31, 0.8f, [] (int position) { return 0.3f + 0.055f * (float) (position - 26); });
            break;
        case 2:
            placer.place (kick2, bar, 26, 0.63f, 0.8f);
            placer.place (percussion, bar, 28, 0.43f, 0.8f);
            placer.place (snare2, bar, 30, 0.56f, 0.8f);
            break;
        default:
            placer.roll (closedHat, bar, 24, 31, 0.4f, [] (int position) { return position % 4 == 0 ? 0.6f : 0.3f; });
            break;
    }
}
} // namespace

Pattern generate (int style, int bars, int stepsPerBar, juce::int64 seed)
{
    juce::Random random (seed);
    Pattern pattern;
    // Draws only when the style is out of range. Asking for the drawn style by number with the
    // same seed therefore starts the later draws one place earlier.
    if (! juce::isPositiveAndBelow (style, numStyles))
        style = random.nextInt (numStyles);
    pattern.style = style;
    pattern.bars = juce::jlimit (1, 8, bars);
    pattern.stepsPerBar = stepsPerBar == 8 || stepsPerBar == 32 ? stepsPerBar : 16;

    const auto choices = draw (style, random);
    Placer placer (pattern, random);
    const bool sparse = isSparse (style);

    for (int bar = 0; bar < pattern.bars; ++bar)
    {
        playBar (placer, random, style, choices, bar);

        // Phrases end on every second bar; a one-bar pattern counts as a whole phrase.
        if ((bar % 2 == 1 || pattern.bars == 1) && ! sparse)
            endPhrase (placer, random, style, bar);

        if (isHalfTime (style) && pattern.stepsPerBar == 32)
            hatRoll (placer, random, bar);

        // Fills may fall on every fourth bar and on the last: in a six-bar pattern, bars 3 and 5
        // counting from 0.
        if (sparse)
            tomAccents (placer, random, bar);
        else if (bar == pattern.bars - 1 || bar % 4 == 3)
            fill (placer, random, bar);
    }
    return pattern;
}
} // namespace musicalPatterns
