/*
 * Turns one voice's settings into the points of a plot. Inputs::read copies the parameter values
 * and snapshots a plot type depends on, operator== tells whether two such copies differ, and
 * fraction maps a point index to a height through the helper for that type. Apart from a cycle
 * being drawn, fraction works on the copy alone, so all points computed from one Inputs belong to
 * the same settings.
 */
#include "panels/StudioPlotCurve.h"

#include "Plugin.h"
#include "engine/voice/AmplitudeEnvelope.h"
#include "engine/voice/DrumModels.h"
#include "engine/voice/FilterResponse.h"
#include "engine/voice/SourceShaping.h"

#include <cmath>
#include <vector>

namespace studioPlot
{
namespace
{
// The previews run the oscillator as if at a low pitch, so that every harmonic stays in.
constexpr double oscillatorIncrement = 1.0 / 480.0;
constexpr double drumModelIncrement = 1.0 / 150.0;
constexpr double drumModelSeconds = 0.025;

// The filter response spans 20 Hz to 20 kHz, and -48 dB at the bottom to +18 dB at the top.
constexpr double lowestFrequency = 20.0, frequencySpan = 1000.0;
constexpr double floorDecibels = -48.0, ceilingDecibels = 18.0;

/** The fields each plot type reads. */
const std::vector<SoundField>& fieldsOf (int type)
{
    // Rows follow the order of Type. A field that a curve reads but its row omits would stay 0 in
    // Inputs, and changing it would not make two readings differ.
    static const std::vector<SoundField> fields[] = {
        { sfSynth, sfWave, sfModel, sfScan, sfFold, sfNoiseMix, sfCharacter, sfSnap },
        { sfScan },
        { sfAttack, sfDecay },
        { sfCutoff, sfResonance, sfFilterMode },
    };
    return fields[juce::jlimit (0, 3, type)];
}

double waveformFraction (float sample)
{
    // Sample 0 lands at 0.5, +1 at 0.1 and -1 at 0.9; the clamp keeps overshoot within 0.06 to
    // 0.94.
    return 0.5 - 0.4 * juce::jlimit (-1.1f, 1.1f, sample);
}

float sourceSample (const Inputs& in, int point, double u, double phase)
{
    if (in.sample != nullptr && in.sample->frames() > 0)
    {
        // The whole sample squeezed into the plot.
        const int n = in.sample->frames();
        // With 1000 frames, u = 0.5 reads frame 500, while u = 1 gives 1000, which jmin brings
        // back to 999.
        return in.sample->audio.getSample (0, juce::jmin ((int) std::floor (n * u), n - 1));
    }

    const bool synth = isOn (in[sfSynth]);
    const int wave = synth ? (int) std::lround (in[sfWave]) : 1;
    float tone = saturate (Radir::oscillator (phase, oscillatorIncrement, wave, in[sfScan], in.table.get()),
                           synth ? (double) in[sfFold] : 0.0);
    float mix = in[sfNoiseMix];

    if (! synth)
    {
        // The "Original" snares, clap and hats are mostly noise.
        const auto drum = drumModels::classOf (in.voice);
        if (drum == drumModels::DrumClass::snare || drum == drumModels::DrumClass::clap || drum == drumModels::DrumClass::hat)
            mix = juce::jmax (mix, 0.7f);

        if (isOn (in[sfModel]))
        {
            // The model's output replaces the oscillator tone computed above, with u stretched
            // over 25 ms. Point 0 asks for the noise of point -1, which previewNoise accepts.
            tone = drumModels::render ((int) std::lround (in[sfModel]), in.voice, 2.0 * u, drumModelSeconds * u,
                                       previewNoise (point), previewNoise (point - 1), in[sfCharacter], in[sfSnap],
                                       drumModelIncrement);
            // Back to the set mix: the 0.7 minimum above holds only while no model is chosen.
            mix = in[sfNoiseMix];
        }
    }

    return blendNoise (previewNoise (point), tone, mix);
}

double filterFraction (const Inputs& in, double u)
{
    // Equal distances are equal frequency ratios: u = 0 is 20 Hz, 1/3 is 200 Hz, 2/3 is 2 kHz and
    // 1 is 20 kHz.
    const double frequency = lowestFrequency * std::pow (frequencySpan, u);
    // The minimum covers a rate of 0 and keeps half the rate, at least 22.05 kHz, above the plot's
    // top frequency.
    const double fs = juce::jmax (in.sampleRate, 44100.0);
    const int mode = juce::jlimit (0, 3, (int) std::lround (in[sfFilterMode]));
    const double m = voiceFilter::magnitude (mode, frequency, in[sfCutoff], in[sfResonance], fs);

    // The lower limit of 0.00001, or -100 dB, keeps log10 away from 0.
    const double level = 20.0 * std::log10 (juce::jmax (m, 0.00001));
    if (level < floorDecibels)
        return 1.0;
    // 0 dB gives 1 - 48 / 66, about 0.27 from the top; +18 dB and above give 0.
    return 1.0 - (juce::jmin (level, ceilingDecibels) - floorDecibels) / (ceilingDecibels - floorDecibels);
}
} // namespace

Inputs Inputs::read (const Radir& drums, int voice, int type)
{
    Inputs in;
    in.type = type;
    in.voice = voice;
    for (auto field : fieldsOf (type))
        in.sound[(size_t) field] = load (drums.soundValues[voice][field]);

    if (type == sourceType || type == wavetableType)
        in.table = drums.tableSnapshot (voice);
    if (type == sourceType)
    {
        // With the sample switched off the pointer stays null, and sourceSample takes the
        // synthesis path.
        in.sampleEnabled = isOn (drums.sampleValues[voice][Radir::sampleEnabled]);
        if (in.sampleEnabled)
            in.sample = drums.sampleSnapshot (voice);
    }
    if (type == filterType)
        in.sampleRate = drums.getSampleRate();
    return in;
}

bool Inputs::operator== (const Inputs& other) const noexcept
{
    // Table and sample compare by address, so a new snapshot counts as a change even with equal
    // contents. Each Inputs shares ownership, so an address it holds cannot be reused by a newer
    // object.
    return type == other.type && voice == other.voice && sound == other.sound && sampleEnabled == other.sampleEnabled
        && sampleRate == other.sampleRate && table == other.table && sample == other.sample;
}

double envelopeSpan (double attack, double decay) noexcept
{
    // Attack 0.01 and decay 0.2 give 0.81 s; decay 0.02 would give 0.09 s, so 0.15 s is used.
    return juce::jmax (4.0 * decay + attack, 0.15);
}

double envelopeFraction (double t, double attack, double decay) noexcept
{
    return 1.0 - 0.87 * amplitudeEnvelopeAt (t, attack, decay);
}

float previewNoise (int point) noexcept
{
    // A hash of the point index rather than a random generator, so a rebuilt curve gets the same
    // noise. Point 0 gives x = 0 and thus -1.
    const float x = std::sin (12.9898f * (float) point) * 43758.546875f;
    return 2.0f * (x - std::floor (x)) - 1.0f;
}

double fraction (const Inputs& in, int point, const zevividoz::CustomTable::Cycle* drawing)
{
    const double u = point / (double) (numPoints - 1);
    // The last point goes back to phase 0, so that the cycle closes.
    const double phase = point == numPoints - 1 ? 0.0 : u;

    switch (in.type)
    {
        case sourceType:
            return waveformFraction (sourceSample (in, point, u, phase));

        case wavetableType:
            // A cycle being drawn hides the stored table. Indices run from 0 to 1023 without
            // interpolation: u = 0.5 reads entry 511.
            if (drawing != nullptr)
                return waveformFraction ((*drawing)[(size_t) juce::jmin ((int) std::floor (1023.0 * u), 1023)]);
            // Wave 0 is fixed here, since this plot type does not read sfWave.
            return waveformFraction (Radir::oscillator (phase, oscillatorIncrement, 0, in[sfScan], in.table.get()));

        case envelopeType:
        {
            const double attack = in[sfAttack], decay = in[sfDecay];
            return envelopeFraction (u * envelopeSpan (attack, decay), attack, decay);
        }

        case filterType:
            return filterFraction (in, u);

        default:
            return 0.5;
    }
}
} // namespace studioPlot
