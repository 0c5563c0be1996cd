#pragma once

#include "engine/samples/DrumSample.h"
#include "engine/wavetables/CustomTable.h"
#include "processor/ParameterVocabulary.h"

#include <array>
#include <memory>

class Radir;

/** The curves of the sound studio's plots, computed from a voice's values with the engine's own
    pure functions, so that a plot shows what the voice plays. Message thread; nothing here
    touches the audio thread's state. */
namespace studioPlot
{
enum Type { sourceType = 0, wavetableType, envelopeType, filterType };

/** Points along each curve, left to right. */
inline constexpr int numPoints = 301;

/** Everything one plot's curve is made of. Only what its type reads is filled in, so two readings
    compare equal exactly when the curve would come out the same. */
struct Inputs
{
    int type = sourceType, voice = 0;
    std::array<float, numSoundFields> sound {}; // plain values by SoundField
    bool sampleEnabled = false;
    double sampleRate = 0.0;
    std::shared_ptr<const zevividoz::CustomTable> table;
    std::shared_ptr<const DrumSample> sample;

    /** Reads the raw values and snapshots the curve of this type needs. */
    static Inputs read (const Radir&, int voice, int type);

    float operator[] (SoundField field) const noexcept { return sound[(size_t) field]; }
    bool operator== (const Inputs&) const noexcept;
    bool operator!= (const Inputs& other) const noexcept { return ! (*this == other); }
};

/** The envelope plot's time span in seconds: four decays after the attack, at least 0.15 s. */
double envelopeSpan (double attack, double decay) noexcept;

/** The envelope curve's height at time t: 0 at the top of the plot, 1 at the bottom. */
double envelopeFraction (double t, double attack, double decay) noexcept;

/** The fixed noise the source preview blends in at a point, in [-1, 1). */
float previewNoise (int point) noexcept;

/** The height of point 0..numPoints - 1 of the curve: 0 at the top of the plot, 1 at the bottom.
    drawing is the cycle being drawn on the wavetable plot, or null. */
double fraction (const Inputs&, int point, const zevividoz::CustomTable::Cycle* drawing);
} // namespace studioPlot
