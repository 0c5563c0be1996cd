/*
 * Paints single plots off screen and compares the coloured pixels with heights taken from the
 * engine's functions or from formulas written out again here. The curve tests set voice parameters
 * on a processor, mostly read them back so that the expectation uses the stored values, paint one
 * plot type and hand the picture to a shared column check. That check takes heights as fractions
 * of the drawing area, 0 at the top and 1 at the bottom. Tables of cases get a fresh processor for
 * each entry, because parameters, samples and a prepared rate would otherwise carry over.
 */
#include "Plugin.h"
#include "editor/look/Palette.h"
#include "engine/voice/DrumModels.h"
#include "engine/voice/FilterResponse.h"
#include "panels/StudioPlot.h"
#include "support/ParameterProbe.h"
#include "support/Snapshot.h"
#include "support/TestSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The plots must show what the engine plays: each curve is checked against the engine's own
// functions at sampled points, column by column of the painted picture. A plot 324 x 228 px has
// a drawing area of 300 x 200 px, so point i of 0..300 lies in pixel column i + 12.
namespace
{
// The margins are 12 px left and right, 16 px above and 12 px below; the 28 and the 16 in the row
// conversions come from them.
constexpr int plotWidth = 324, plotHeight = 228;
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double pi = juce::MathConstants<double>::pi;

// Repeatable noise in -1..1, the fraction of a strongly magnified sine; point 0 gives -1. The
// float arithmetic is part of the result: near i = 300 the rounding of the sine's argument,
// magnified 43758 times, changes the fraction completely, so a version in double would give other
// noise.
float noiseAt (int i)
{
    const float x = std::sin (12.9898f * (float) i) * 43758.546875f;
    return 2.0f * (x - std::floor (x)) - 1.0f;
}

double waveHeight (double s)
{
    // Full scale takes 80 % of the height: 1 lies at 0.1, 0 at 0.5 and -1 at 0.9. The clamp holds
    // louder values between 0.06 and 0.94.
    return 0.5 - 0.4 * juce::jlimit (-1.1, 1.1, s);
}

double phaseOf (int i)
{
    // Point 300 is the start of the next cycle, so it wraps to 0 and the phase stays below 1.
    return i == 300 ? 0.0 : i / 300.0;
}

/** Pixel rows of a column where the curve's colour shows. */
std::pair<int, int> curveRows (const juce::Image& image, int x, juce::Colour colour)
{
    // If both stay -1, the colour is absent from the column; expectDrawn relies on this to report
    // a missing curve.
    int top = -1, bottom = -1;
    for (int y = 14; y < plotHeight - 10; ++y)
        if (similarColour (image.getPixelAt (x, y), colour, 45))
        {
            if (top < 0)
                top = y;
            bottom = y;
        }
    return { top, bottom };
}

using Fraction = std::function<double (int point)>;

/** Every seventh column: the curve passes through the expected heights there and strays no
    further than the heights of the points around. */
void expectDrawn (const juce::Image& image, const Fraction& expected, juce::Colour colour, const char* what,
                  const std::function<bool (int x)>& skip = {})
{
    // Turns a height fraction into a pixel row: 0 becomes row 16 and 1 becomes row 216.
    const auto y = [&] (int point) { return expected (point) * (plotHeight - 28) + 16; };
    // The last point visited is 295, so the neighbours i - 1 to i + 2 stay within 0..297.
    for (int i = 1; i < 300; i += 7)
    {
        const int x = i + 12;
        if (skip && skip (x))
            continue;
        const auto [top, bottom] = curveRows (image, x, colour);
        // A failed assertion leaves only this function: the remaining columns are skipped, but the
        // calling test goes on with its next case.
        ASSERT_GE (top, 0) << what << ": no curve in column " << x;
        // The column holds the segment from point i to i + 1; the stroke's width reaches into
        // it from the segments on either side.
        const double middle = (y (i) + y (i + 1)) / 2.0;
        const double lowest = std::min ({ y (i - 1), y (i), y (i + 1), y (i + 2) });
        const double highest = std::max ({ y (i - 1), y (i), y (i + 1), y (i + 2) });
        // The painted rows, widened by 2 px, must enclose the middle of the segment.
        EXPECT_LE (top - 2.0, middle) << what << ", point " << i;
        EXPECT_GE (bottom + 2.0, middle) << what << ", point " << i;
        // The two checks above would also accept a column painted from top to bottom; these bound
        // the stroke by the four points around it.
        EXPECT_GE (top, lowest - 2.0) << what << ", point " << i;
        EXPECT_LE (bottom, highest + 2.0) << what << ", point " << i;
    }
}

std::shared_ptr<const zevividoz::CustomTable> threeFrames()
{
    // Three clearly different shapes, so that a wrong frame or a missing blend between frames
    // moves the curve by more than the tolerance.
    std::vector<zevividoz::CustomTable::Cycle> cycles (3);
    for (int i = 0; i < zevividoz::CustomTable::cycleLength; ++i)
    {
        const double x = i / (double) zevividoz::CustomTable::cycleLength;
        cycles[0][(size_t) i] = (float) std::sin (twoPi * x);
        cycles[1][(size_t) i] = (float) (0.6 * std::sin (twoPi * 3.0 * x) + 0.3 * std::sin (twoPi * x));
        cycles[2][(size_t) i] = x < 0.5 ? 0.7f : -0.7f;
    }
    return zevividoz::CustomTable::fromCycles (std::move (cycles), "Three");
}
} // namespace

struct StudioPlotCurve : ::testing::Test
{
    // The plot exists only during this call, and its voice has to be chosen before the snapshot is
    // taken.
    juce::Image paint (int type, int voice)
    {
        drumsUI::StudioPlot plot (*radir, type);
        plot.voice = voice;
        plot.setBounds (0, 0, plotWidth, plotHeight);
        return snapshot (plot);
    }

    void set (int voice, std::initializer_list<std::pair<const char*, float>> fields)
    {
        for (const auto& [field, value] : fields)
            ParameterProbe (radir->parameters).set (Radir::id (voice, field), value);
    }

    // Reads what the parameter holds after set, so an expectation follows the stored value rather
    // than the requested one.
    float value (int voice, const char* field) { return ParameterProbe (radir->parameters) (Radir::id (voice, field)); }

    /** A new processor, for a case that must not see the values of the one before. */
    void fresh() { radir = std::make_unique<Radir>(); }

    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
};

TEST_F (StudioPlotCurve, sourceShowsTheOscillatorDrumModelOrSample)
{
    const auto sample = testSamples::make (1, 1000, [] (int i) { return (float) std::sin (i * 0.05) * 0.9f; });

    struct Case
    {
        const char* what;
        int voice;
        // This is only a view of the values. The arrays behind it live as long as the cases array
        // because the braces initialise it in place; returning cases from a function would leave
        // it dangling.
        std::initializer_list<std::pair<const char*, float>> fields;
        std::function<double (StudioPlotCurve&, int)> expected;
    };
    const Case cases[] = {
        { "Original kick: tanh of a sine with exactly the noise mix", 0, { { "noiseMix", 0.25f } },
          [] (StudioPlotCurve& t, int i)
          {
              const float mix = t.value (0, "noiseMix");
              return waveHeight (mix * noiseAt (i) + (1.0f - mix) * std::tanh ((float) std::sin (twoPi * phaseOf (i))));
          } },
        { "Original snare: at least 70 % noise", 1, { { "noiseMix", 0.1f } },
          [] (StudioPlotCurve&, int i) { return waveHeight (0.7f * noiseAt (i) + 0.3f * std::tanh ((float) std::sin (twoPi * phaseOf (i)))); } },
        { "saw with saturation", 0, { { "synth", 1.0f }, { "wave", 3.0f }, { "fold", 0.5f } },
          [] (StudioPlotCurve& t, int i)
          {
              const float tone = Radir::oscillator (phaseOf (i), 1.0 / 480.0, 3, 0.0f, nullptr);
              // The drive runs from 1 without fold to 7 at full fold; the 0.5 set here gives tanh
              // (4 · tone).
              return waveHeight (std::tanh (tone * (float) (6.0 * t.value (0, "fold") + 1.0)));
          } },
        { "808 snare model with its own noise mix", 1, { { "model", 1.0f }, { "character", 0.4f }, { "snap", 0.6f }, { "noiseMix", 0.2f } },
          [] (StudioPlotCurve& t, int i)
          {
              const double u = i / 300.0;
              const float mix = t.value (1, "noiseMix");
              // The third argument grows by 2 / 300 per point, which is the 1 / 150 passed last.
              // Both must change together if the plotted span does.
              const float tone = drumModels::render (1, 1, 2.0 * u, 0.025 * u, noiseAt (i), noiseAt (i - 1),
                                                     t.value (1, "character"), t.value (1, "snap"), 1.0 / 150.0);
              return waveHeight (mix * noiseAt (i) + (1.0f - mix) * tone);
          } },
        { "909 hat model", 3, { { "model", 2.0f }, { "character", 0.8f } },
          [] (StudioPlotCurve& t, int i)
          {
              // Unlike the snare case above, the model's output is used alone, with no outer noise
              // mix.
              const double u = i / 300.0;
              return waveHeight (drumModels::render (2, 3, 2.0 * u, 0.025 * u, noiseAt (i), noiseAt (i - 1),
                                                     t.value (3, "character"), t.value (3, "snap"), 1.0 / 150.0));
          } },
        { "sample squeezed into the plot", 6, { { "sampleEnabled", 1.0f }, { "noiseMix", 0.5f }, { "synth", 1.0f } },
          [sample] (StudioPlotCurve&, int i)
          { return waveHeight (sample->audio.getSample (0, std::min ((int) std::floor (1000 * (i / 300.0)), 999))); } },
    };

    for (const auto& c : cases)
    {
        fresh();
        // The sample is on voice 6 in every case, but only the last case enables and paints it.
        // That case also sets noiseMix and synth, to show that neither alters a sample's curve.
        radir->setSample (6, sample);
        set (c.voice, c.fields);
        expectDrawn (paint (0, c.voice), [&] (int i) { return c.expected (*this, i); }, drumsUI::mint, c.what);
    }
}

TEST_F (StudioPlotCurve, wavetableShowsTheTopLevelAtTheFramePosition)
{
    // The built-in shape: twelve harmonics falling as (0.87 Frame)^(n-1) / n.
    set (2, { { "scan", 0.6f } });
    // A frame of 0.6 gives h of about 0.522, so the second harmonic has the amplitude 0.522 / 2 =
    // 0.261. At frame 0 only the plain sine is left, since h^0 is 1.
    const double h = 0.87 * value (2, "scan");
    expectDrawn (paint (1, 2), [h] (int i)
    {
        double s = 0.0;
        for (int n = 1; n <= 12; ++n)
            s += std::pow (h, n - 1) / n * std::sin (twoPi * n * phaseOf (i));
        return waveHeight (s);
    }, drumsUI::mint, "built-in shape");

    // A custom table: its top level between the two frames around Frame · (frames - 1).
    const auto table = threeFrames();
    radir->setTable (2, table);
    set (2, { { "scan", 0.75f } });
    expectDrawn (paint (1, 2), [&] (int i)
    {
        // With three frames, 0.75 gives p = 1.5: halfway between frames 1 and 2. Point 100 gives q
        // = 341.33, so it is read a third of the way from entry 341 to 342.
        const double p = value (2, "scan") * 2.0, q = phaseOf (i) * 1024.0;
        const int f = (int) p, j = (int) q;
        const auto& a = table->frames[(size_t) f][7];
        // The limit keeps the second frame inside the table at full scan, where p is 2 and f + 1
        // would be 3.
        const auto& b = table->frames[(size_t) std::min (f + 1, 2)][7];
        const double va = a[(size_t) j] + (q - j) * (a[(size_t) j + 1] - a[(size_t) j]);
        const double vb = b[(size_t) j] + (q - j) * (b[(size_t) j + 1] - b[(size_t) j]);
        return waveHeight (va + (vb - va) * (p - f));
    }, drumsUI::mint, "custom table");
}

TEST_F (StudioPlotCurve, envelopeRisesOverTheAttackAndFallsOverFourDecays)
{
    // Four decays plus the attack: 4 · 0.3 + 0.01 = 1.21 s. The second case would come to 0.0805 s
    // and is raised to the minimum of 0.15 s.
    EXPECT_DOUBLE_EQ (studioPlot::envelopeSpan (0.01, 0.3), 1.21);
    EXPECT_DOUBLE_EQ (studioPlot::envelopeSpan (0.0005, 0.02), 0.15);

    // One attack far shorter than the decay and one longer than it; the spans are 1.21 s and 0.2
    // s.
    for (const auto& [attack, decay] : { std::pair { 0.01f, 0.3f }, std::pair { 0.08f, 0.03f } })
    {
        set (0, { { "attack", attack }, { "decay", decay } });
        const double a = value (0, "attack"), d = value (0, "decay"), span = std::max (4.0 * d + a, 0.15);
        const auto image = paint (2, 0);

        // The handles and their letters sit on the curve at the attack and at attack + decay.
        std::vector<int> handles;
        for (double t : { a, a + d })
        {
            // For the first pair the handles lie at about (14, 48) and (89, 154). The ramp factor
            // is left out because it is 1 from the attack onwards.
            const double px = 300.0 * t / span + 12.0, py = 200.0 * (1.0 - 0.87 * std::exp (-t / d)) + 16.0;
            handles.push_back ((int) px);
            EXPECT_GT (countPixels (image, juce::Rectangle<int> ((int) px - 2, (int) py - 2, 5, 5), drumsUI::amber, 30), 10)
                << "handle at " << t << " s";
        }

        expectDrawn (image, [&] (int i)
        {
            const double t = i / 300.0 * span;
            // The decay runs from time 0, also during the attack, so the peak at t = a is already
            // a little below 0.87.
            return 1.0 - 0.87 * std::min (t / a, 1.0) * std::exp (-t / d);
        }, drumsUI::amber, "envelope", [&] (int x)
        {
            // The handles and the letters to their right share the curve's colour and would
            // stretch the measured rows, so their columns are left out.
            for (int px : handles)
                if (x >= px - 6 && x <= px + 28)
                    return true;
            return false;
        });
    }
}

TEST_F (StudioPlotCurve, filterResponseSpansTwentyHertzToTwentyKilohertz)
{
    // In resonant low-pass mode the gain at the cutoff is 1 / k: -6 dB without resonance, +14 dB at 0.95.
    EXPECT_NEAR (20.0 * std::log10 (voiceFilter::magnitude (1, 1000.0, 1000.0, 0.0, 48000.0)), -6.02, 0.01);
    EXPECT_NEAR (20.0 * std::log10 (voiceFilter::magnitude (1, 1000.0, 1000.0, 0.95, 48000.0)), 14.2, 0.01);

    const auto height = [] (double m)
    {
        // The axis covers 66 dB: +18 dB is the top, 0 dB lies at about 0.27 and -48 dB is the
        // bottom. The floor of 0.00001 keeps the logarithm finite for a gain of 0.
        const double level = 20.0 * std::log10 (std::max (m, 0.00001));
        return level < -48.0 ? 1.0 : 1.0 - (std::min (level, 18.0) + 48.0) / 66.0;
    };

    struct Case { const char* what; int mode; float cutoff, resonance; double rate; };
    const Case cases[] = {
        { "soft low-pass, not prepared: 44.1 kHz", 0, 1000.0f, 0.0f, 0.0 },
        { "resonant low-pass at full resonance", 1, 1000.0f, 0.95f, 48000.0 },
        { "high-pass", 2, 2000.0f, 0.3f, 96000.0 },
        { "band-pass", 3, 500.0f, 0.5f, 48000.0 },
    };
    for (const auto& c : cases)
    {
        fresh();
        // A rate of 0 leaves the processor unprepared; the expectation below then falls back to
        // 44.1 kHz.
        if (c.rate > 0.0)
        {
            radir->setRateAndBufferSizeDetails (c.rate, 512);
            radir->prepareToPlay (c.rate, 512);
        }
        set (5, { { "filterMode", (float) c.mode }, { "cutoff", c.cutoff }, { "resonance", c.resonance } });
        // k is the damping: 2 without resonance and 0.195 at 0.95, where the gain of 1 / k is
        // 5.13, or 14.2 dB.
        const double fs = std::max (c.rate, 44100.0), fc = value (5, "cutoff"), k = 2.0 - 1.9 * value (5, "resonance");

        expectDrawn (paint (3, 5), [&] (int i)
        {
            // Three decades on a logarithmic axis: point 0 is 20 Hz, point 150 about 632 Hz and
            // point 300 is 20 kHz.
            const double f = 20.0 * std::pow (1000.0, i / 300.0);
            if (c.mode == 0)
            {
                // Mode 0 is a one-pole smoother. For 1 kHz at 44.1 kHz g is about 0.133; at very
                // low f the root approaches 1 - p = g, so the gain approaches 1.
                const double g = 1.0 - std::exp (-twoPi * fc / fs), p = 1.0 - g;
                return height (g / std::sqrt (1.0 + p * p - 2.0 * p * std::cos (twoPi * f / fs)));
            }
            // w is the frequency relative to the cutoff after tangent warping. Limiting both to
            // 0.4 fs keeps the tangent away from its pole at half the rate, and at 48 kHz the
            // curve is therefore flat above 19.2 kHz.
            const double w = std::tan (pi * std::min (f, 0.4 * fs) / fs) / std::tan (pi * std::min (fc, 0.4 * fs) / fs);
            const double d = std::max (std::sqrt (k * k * w * w + (1.0 - w * w) * (1.0 - w * w)), 0.001);
            // At the cutoff w is 1 and d equals k, so the three modes meet there at 1 / k and
            // differ only in the numerator.
            return height ((c.mode == 1 ? 1.0 : c.mode == 2 ? w * w : w) / d);
        }, drumsUI::mint, c.what);
    }
}

TEST_F (StudioPlotCurve, aDisabledPlotDimsItsCurve)
{
    drumsUI::StudioPlot plot (*radir, 1);
    plot.setBounds (0, 0, plotWidth, plotHeight);
    const juce::Rectangle<int> area (12, 16, 300, 200);
    // More than one matching pixel per column on average, which shows that the curve is there
    // before the plot is disabled; otherwise the zero below would prove nothing.
    EXPECT_GT (countPixels (snapshot (plot), area, drumsUI::mint, 45), 300);
    plot.setEnabled (false);
    EXPECT_EQ (countPixels (snapshot (plot), area, drumsUI::mint, 45), 0);
}
