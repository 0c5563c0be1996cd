#include "editor/beats/MusicalPatterns.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using musicalPatterns::Pattern;
using namespace factoryPresets;
namespace mp = musicalPatterns;

namespace
{
// The style groups, written out from the style list rather than taken from the generator.
const std::set<int> sparseStyles { ambient, downtempo };
const std::set<int> halfTimeStyles { trap, drill };
const std::set<int> openHatStyles { synthPop, house, techno };
const std::set<int> straightKickStyles { house, techno };
const std::set<int> clapStyles { synthPop, house, electro };
const std::set<int> subKickStyles { trap, drill, electro, downtempo };

constexpr int gridSizes[] = { 8, 16, 32 };
constexpr juce::int64 seeds[] = { 0, 1, 7, 42, 1234567, -1, 0x5eed5eed5eedLL, -987654321 };

bool in (const std::set<int>& group, int style) { return group.count (style) != 0; }

/** The step of a bar that a 32nd position lands on. */
int stepOf (const Pattern& p, int bar, int position) { return bar * p.stepsPerBar + position * p.stepsPerBar / 32; }

/** The steps of a bar that a set of 32nd positions land on. */
std::set<int> stepsOf (const Pattern& p, int bar, std::initializer_list<int> positions)
{
    std::set<int> steps;
    for (int position : positions)
        steps.insert (stepOf (p, bar, position));
    return steps;
}

std::set<int> onSteps (const Pattern& p, int voice, int bar)
{
    std::set<int> steps;
    for (int s = bar * p.stepsPerBar; s < (bar + 1) * p.stepsPerBar; ++s)
        if (p.cells[voice][s].on)
            steps.insert (s);
    return steps;
}

/** The steps of a bar that a template's hits land on, the template read from an offset. */
std::set<int> templateSteps (const Pattern& p, int bar, const char* bar16, int offset = 0)
{
    std::set<int> steps;
    for (int j = 0; j < 16; ++j)
        if (bar16[(offset + j) % 16] == 'x')
            steps.insert (stepOf (p, bar, 2 * j));
    return steps;
}

bool subset (const std::set<int>& a, const std::set<int>& b)
{
    for (int x : a)
        if (b.count (x) == 0)
            return false;
    return true;
}

std::set<int> minus (std::set<int> a, const std::set<int>& b)
{
    for (int x : b)
        a.erase (x);
    return a;
}

bool samePattern (const Pattern& a, const Pattern& b)
{
    if (a.style != b.style || a.bars != b.bars || a.stepsPerBar != b.stepsPerBar)
        return false;
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
        {
            const auto &x = a.cells[v][s], &y = b.cells[v][s];
            if (x.on != y.on || x.velocity != y.velocity || x.gate != y.gate)
                return false;
        }
    return true;
}

bool fillBar (const Pattern& p, int bar) { return bar == p.bars - 1 || bar % 4 == 3; }
bool phraseEndBar (const Pattern& p, int bar) { return bar % 2 == 1 || p.bars == 1; }

/** Calls the check for every style, bar count, grid and seed. */
template <typename Check>
void forEveryPattern (Check&& check)
{
    for (int style = 0; style < numStyles; ++style)
        for (int bars = 1; bars <= 8; ++bars)
            for (int grid : gridSizes)
                for (auto seed : seeds)
                {
                    const auto p = mp::generate (style, bars, grid, seed);
                    SCOPED_TRACE (juce::String (styles[(size_t) style].name) + ", " + juce::String (bars) + " bars, "
                                  + juce::String (grid) + " steps, seed " + juce::String (seed));
                    check (p);
                    if (::testing::Test::HasFailure())
                        return;
                }
}
} // namespace

TEST (MusicalPatterns, theSameInputsGiveTheSamePatternAndSeedsDiffer)
{
    for (int style = -1; style < numStyles; ++style)
        for (auto seed : seeds)
            EXPECT_TRUE (samePattern (mp::generate (style, 4, 16, seed), mp::generate (style, 4, 16, seed))) << style;

    // Different seeds make different beats (with eight bars of drawing, a repeat would be a fault).
    std::vector<Pattern> made;
    for (auto seed : seeds)
        made.push_back (mp::generate (house, 8, 16, seed));
    for (size_t i = 0; i < made.size(); ++i)
        for (size_t k = i + 1; k < made.size(); ++k)
            EXPECT_FALSE (samePattern (made[i], made[k])) << seeds[i] << " and " << seeds[k];
}

TEST (MusicalPatterns, inputsAreHeldToTheirRangesAndAnyStyleIsDrawnFromTheSeed)
{
    struct Case { int style, bars, grid, expectedBars, expectedGrid; };
    const Case cases[] = { { 3, 0, 16, 1, 16 }, { 3, 9, 8, 8, 8 }, { 3, -5, 32, 1, 32 }, { 3, 2, 12, 2, 16 },
                           { 3, 2, 0, 2, 16 }, { 3, 2, 64, 2, 16 } };
    for (const auto& c : cases)
    {
        const auto p = mp::generate (c.style, c.bars, c.grid, 5);
        EXPECT_EQ (p.bars, c.expectedBars) << c.bars;
        EXPECT_EQ (p.stepsPerBar, c.expectedGrid) << c.grid;
        EXPECT_EQ (p.style, 3);
    }

    std::set<int> drawn;
    for (int style : { -1, 16, 99, -30 })
        for (juce::uint64 i = 0; i < 64; ++i)
        {
            // juce::Random needs large seeds to spread its first draw; multiplied unsigned, as
            // a signed product would overflow.
            const auto seed = (juce::int64) (i * 0x9E3779B97F4A7C15ull);
            const auto p = mp::generate (style, 2, 16, seed);
            EXPECT_EQ (p.style, juce::Random (seed).nextInt (16)) << "the first draw picks the style";
            drawn.insert (p.style);
        }
    EXPECT_EQ (drawn.size(), (size_t) numStyles);
}

TEST (MusicalPatterns, hitsStayInsideThePatternWithinTheirVelocityAndGateLimits)
{
    const std::set<float> gates { 0.8f, 1.0f, 0.55f, 0.4f };
    forEveryPattern ([&] (const Pattern& p)
    {
        const int length = p.bars * p.stepsPerBar;
        for (int v = 0; v < numVoices; ++v)
            for (int s = 0; s < maxSteps; ++s)
            {
                const auto& c = p.cells[v][s];
                if (! c.on)
                    continue;
                ASSERT_LT (s, length) << "voice " << v;
                ASSERT_GE (c.velocity, 0.15f);
                ASSERT_LE (c.velocity, 0.98f);
                ASSERT_EQ (gates.count (c.gate), 1u) << c.gate;
            }
        ASSERT_FALSE (onSteps (p, mp::kick1, 0).empty()) << "every beat starts with a kick";
    });
}

TEST (MusicalPatterns, kicksFollowOneTemplateWithPhraseEndKicksWhereTheStyleAllows)
{
    forEveryPattern ([&] (const Pattern& p)
    {
        // One of the style's four templates, the same in every bar, and at most one more kick
        // at a phrase end where the style has them.
        const auto fitsVariant = [&p] (int variant)
        {
            for (int bar = 0; bar < p.bars; ++bar)
            {
                const auto kicks = onSteps (p, mp::kick1, bar), planned = templateSteps (p, bar, mp::kicks[p.style][variant]);
                const auto extra = minus (kicks, planned);
                const bool phraseKick = phraseEndBar (p, bar) && ! in (sparseStyles, p.style) && ! in (straightKickStyles, p.style);
                if (! subset (planned, kicks) || extra.size() > (phraseKick ? 1u : 0u)
                    || ! subset (extra, stepsOf (p, bar, { 18, 20, 22, 24, 26, 28, 30 })))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE (fitsVariant (0) || fitsVariant (1) || fitsVariant (2) || fitsVariant (3));

        for (int bar = 0; bar < p.bars; ++bar)
        {
            // Kick 2: a phrase-end kick or the fill's, never in sparse or straight-kick phrase ends.
            auto allowed = std::set<int>();
            if (phraseEndBar (p, bar) && ! in (sparseStyles, p.style) && ! in (straightKickStyles, p.style))
                allowed = stepsOf (p, bar, { 18, 20, 22, 24, 26, 28, 30 });
            if (fillBar (p, bar) && ! in (sparseStyles, p.style))
                allowed.insert (stepOf (p, bar, 26));
            ASSERT_TRUE (subset (onSteps (p, mp::kick2, bar), allowed)) << "bar " << bar;

            // The sub kick doubles kicks on the downbeat and the middle of the bar, at full gate.
            const auto sub = onSteps (p, mp::subKick, bar);
            if (! in (subKickStyles, p.style))
            {
                ASSERT_TRUE (sub.empty());
            }
            ASSERT_TRUE (subset (sub, stepsOf (p, bar, { 0, 16 })));
            ASSERT_TRUE (subset (sub, onSteps (p, mp::kick1, bar)));
            for (int s : sub)
                ASSERT_EQ (p.cells[mp::subKick][s].gate, 1.0f);
        }
    });
}

TEST (MusicalPatterns, snaresClapsAndPercussionFollowTheStyleTemplates)
{
    forEveryPattern ([&] (const Pattern& p)
    {
        const auto& style = styles[(size_t) p.style];
        const bool sparse = in (sparseStyles, p.style);
        for (int bar = 0; bar < p.bars; ++bar)
        {
            ASSERT_EQ (onSteps (p, mp::snare1, bar), templateSteps (p, bar, style.snare));

            const auto backbeats = in (halfTimeStyles, p.style) ? stepsOf (p, bar, { 16 }) : stepsOf (p, bar, { 8, 24 });
            const auto claps = onSteps (p, mp::clap, bar);
            if (! in (clapStyles, p.style))
            {
                ASSERT_TRUE (claps.empty());
            }
            ASSERT_TRUE (subset (claps, backbeats));
            ASSERT_TRUE (subset (claps, onSteps (p, mp::snare1, bar)));

            // Percussion sits on the template shifted by 0, 4 or 8 sixteenths, or in a fill.
            bool fits = false;
            for (int shift = 0; shift < 3 && ! fits; ++shift)
            {
                auto allowed = templateSteps (p, bar, style.perc, 4 * shift);
                if (fillBar (p, bar) && ! sparse)
                    allowed.insert (stepOf (p, bar, 28));
                fits = subset (onSteps (p, mp::percussion, bar), allowed);
            }
            ASSERT_TRUE (fits) << "bar " << bar;

            // Snare 2: phrase-end ghosts and fills only, never in sparse styles.
            auto ghost = std::set<int>();
            if (phraseEndBar (p, bar))
                ghost = in (halfTimeStyles, p.style) ? stepsOf (p, bar, { 22 }) : stepsOf (p, bar, { 20, 22 });
            if (fillBar (p, bar))
                for (int position : { 26, 27, 28, 29, 30, 31 })
                    ghost.insert (stepOf (p, bar, position));
            const auto snare2 = onSteps (p, mp::snare2, bar);
            if (sparse)
            {
                ASSERT_TRUE (snare2.empty());
            }
            ASSERT_TRUE (subset (snare2, ghost)) << "bar " << bar;
        }
    });
}

TEST (MusicalPatterns, hatsFollowTheirModeAndAnOpenHatSilencesTheClosedOne)
{
    forEveryPattern ([&] (const Pattern& p)
    {
        const bool sparse = in (sparseStyles, p.style);
        for (int bar = 0; bar < p.bars; ++bar)
        {
            const auto open = onSteps (p, mp::openHat, bar);
            if (! in (openHatStyles, p.style))
            {
                ASSERT_TRUE (open.empty());
            }
            ASSERT_TRUE (subset (open, stepsOf (p, bar, { 4, 12, 20, 28 })));
            // (At 8 steps the next sixteenth may bring a closed hat back onto the step, and a
            // fill's hat roll, which comes after the bar's hats, may too.)
            if (p.stepsPerBar >= 16)
            {
                for (int s : open)
                    ASSERT_FALSE (p.cells[mp::closedHat][s].on && p.cells[mp::closedHat][s].gate != 0.4f) << "step " << s;
            }

            const auto closed = onSteps (p, mp::closedHat, bar);
            if (sparse)
            {
                ASSERT_TRUE (subset (closed, stepsOf (p, bar, { 4, 12, 20, 28 }))) << "offbeat eighths at most";
            }

            // Rolls (gate 0.4): the half-time roll at 32 steps, or the fill's roll.
            for (int s : closed)
            {
                if (p.cells[mp::closedHat][s].gate != 0.4f)
                    continue;
                const int position = (s - bar * p.stepsPerBar) * 32 / p.stepsPerBar;
                const int rollStart = bar % 2 == 1 ? 24 : 12;
                const bool halfTimeRoll = in (halfTimeStyles, p.style) && p.stepsPerBar == 32 && position >= rollStart
                                          && position < rollStart + 4;
                const bool fillRoll = fillBar (p, bar) && ! sparse && position >= 24;
                ASSERT_TRUE (halfTimeRoll || fillRoll) << "step " << s;
            }
        }
    });
}

TEST (MusicalPatterns, tomsComeFromFillsOrTheSparseAccents)
{
    forEveryPattern ([&] (const Pattern& p)
    {
        const bool sparse = in (sparseStyles, p.style);
        for (int bar = 0; bar < p.bars; ++bar)
        {
            const auto high = onSteps (p, mp::highTom, bar), mid = onSteps (p, mp::midTom, bar), low = onSteps (p, mp::lowTom, bar);
            if (sparse)
            {
                ASSERT_TRUE (subset (high, stepsOf (p, bar, { 6, 8, 10, 12 })));
                ASSERT_TRUE (mid.empty()) << "no fills";
                ASSERT_TRUE (subset (low, bar % 2 == 1 ? stepsOf (p, bar, { 26 }) : std::set<int>()));
                ASSERT_TRUE (low.empty() || ! high.empty()) << "the low tom answers the high one";
            }
            else if (! fillBar (p, bar))
            {
                ASSERT_TRUE (high.empty() && mid.empty() && low.empty()) << "bar " << bar;
            }
            else
            {
                // Fill 0 plays all three toms together.
                ASSERT_EQ (high.size(), mid.size());
                ASSERT_EQ (mid.size(), low.size());
                ASSERT_TRUE (subset (high, stepsOf (p, bar, { 24 })));
            }
        }
    });
}

TEST (MusicalPatterns, eightStepsKeepTheLouderOfTwoSixteenths)
{
    // The draws do not depend on the grid below 32 steps, so an 8-step beat is its 16-step twin
    // folded in half: a step holds a hit when either sixteenth did, at the louder velocity.
    for (int style = 0; style < numStyles; ++style)
        for (auto seed : seeds)
        {
            const auto fine = mp::generate (style, 4, 16, seed), coarse = mp::generate (style, 4, 8, seed);
            for (int v = 0; v < numVoices; ++v)
            {
                if (v == mp::closedHat)
                    continue; // an open hat silences the closed hat of its own step only
                for (int s = 0; s < 32; ++s)
                {
                    const auto &a = fine.cells[v][2 * s], &b = fine.cells[v][2 * s + 1];
                    const auto& c = coarse.cells[v][s];
                    ASSERT_EQ (c.on, a.on || b.on) << styles[(size_t) style].name << " voice " << v << " step " << s;
                    if (c.on)
                    {
                        ASSERT_EQ (c.velocity, std::max (a.on ? a.velocity : 0.0f, b.on ? b.velocity : 0.0f));
                    }
                }
            }
        }
}

TEST (MusicalPatterns, aOneBarTrapAtThirtyTwoStepsRollsItsHatsOnStepsTwelveToFifteen)
{
    int rolled = 0;
    for (juce::int64 seed = 0; seed < 40; ++seed)
    {
        // Before the fill's half of the bar only the roll plays odd 32nds.
        const auto p = mp::generate (trap, 1, 32, seed);
        for (int s = 1; s < 24; s += 2)
            if (s != 13 && s != 15)
            {
                ASSERT_FALSE (p.cells[mp::closedHat][s].on) << s;
            }
        if (! p.cells[mp::closedHat][13].on)
            continue;
        ++rolled;
        for (int s = 12; s < 16; ++s)
            ASSERT_TRUE (p.cells[mp::closedHat][s].on) << s;
        EXPECT_EQ (p.cells[mp::closedHat][13].gate, 0.4f);
        EXPECT_EQ (p.cells[mp::closedHat][15].gate, 0.4f);
    }
    EXPECT_GT (rolled, 20) << "four in five bars roll";
}
