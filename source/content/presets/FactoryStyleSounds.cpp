/*
 * Writes the parameter values that set one style apart from another, chosen by the row and variant
 * of the preset index. It is a late layer in Radir::loadFactoryPreset: the sound kit, bus reset,
 * voice basics and sub preset come first, so a value written here replaces theirs and a value left
 * out here keeps theirs. Calling it earlier would let those steps overwrite the style. The styles
 * write to voices 0 to 9 and to the kit bus, leaving voices 10 and 11 as the earlier steps set
 * them.
 */
#include "content/presets/FactoryStyleSounds.h"

#include "content/presets/FactoryPresets.h"
#include "engine/modulation/VoiceModulation.h"
#include "processor/ParameterWriter.h"

#include <algorithm>

namespace factoryPresets
{
namespace
{
// Choice indices of the LFO division list.
enum LfoDivision { sixteenth = 1, eighth = 2, half = 4, oneBar = 5, twoBars = 6 };

// Choice indices of the voice's filter, model and oscillator lists.
constexpr float resonantLowPass = 1.0f, highPass = 2.0f;
// These equal the sound kit numbers 3 and 4, as loadSoundKit writes the kit's family straight into
// "model".
constexpr float linnStyle = 3.0f, dfamStyle = 4.0f;
constexpr float sawWave = 3.0f;

/** Points LFO 1 or 2 of a voice at a target; its free rate and sync switch stay as they are. */
void setLfo (const ParameterWriter& write, int voice, int lfoNumber, VoiceModulation::Target target, float depth,
             LfoDivision division, VoiceModulation::Shape shape)
{
    // Callers count LFOs from 1, the parameter keys from 0, so lfoNumber 2 addresses index 1.
    // During a preset load, loadSoundKit has already put every LFO field back to its default,
    // which is where the fields not written below stand.
    const int lfo = lfoNumber - 1;
    write.gestured (voice, VoiceModulation::key (lfo, VoiceModulation::targetField), (float) target);
    write.gestured (voice, VoiceModulation::key (lfo, VoiceModulation::shapeField), (float) shape);
    write.gestured (voice, VoiceModulation::key (lfo, VoiceModulation::depthField), depth);
    write.gestured (voice, VoiceModulation::key (lfo, VoiceModulation::divisionField), (float) division);
    write.gestured (voice, VoiceModulation::key (lfo, VoiceModulation::retriggerField), 0.0f);
}

// Variants 0, 1 and 2 tune voice 0 to -5, -6 and -7. These values replace the small tuning spread
// of writeVoiceBasics; they are not added to it.
void trapOrDrill (const ParameterWriter& write, int variant)
{
    write.gestured (0, "decay", variant == 0 ? 1.35f : 0.85f);
    write.gestured (0, "tune", (float) (-5 - variant));
    write.gestured (0, "pitchEnv", 22.0f);
    // Gives 0.045, 0.057 and 0.069 for the three variants, in place of the kit decay and of the
    // 0.7 scaling that the basics apply to variant 1.
    write.gestured (3, "decay", 0.045f + 0.012f * (float) variant);
    write.gestured (1, "decay", 0.12f);
    // Only the model number changes; decay, snap and the other family values of voice 8 still come
    // from the style's own kit and the basics.
    write.gestured (8, "model", linnStyle);
    write.gestured (8, "fxReverb", 0.12f);
    // Variant 2 goes from the basics' drive of 1.7 up to 3.5, while the other two get 1.3.
    write.gestured (0, "drive", variant == 2 ? 3.5f : 1.3f);
}

// Shared by three styles whose variants differ here only for jungle. For the other two, the
// difference between variants comes from the basics, the sub preset and the final saturation step.
void breaks (const ParameterWriter& write, int style, int variant)
{
    write.gestured (0, "decay", 0.17f);
    write.gestured (0, "snap", 0.9f);
    write.gestured (1, "decay", 0.17f);
    write.gestured (8, "decay", 0.08f);
    write.gestured (1, "fxCompressor", 0.35f);
    write.gestured (3, "decay", 0.055f);
    write.gestured (7, "fxDelay", 0.16f);
    setLfo (write, 7, 1, VoiceModulation::pan, 0.4f, eighth, VoiceModulation::sine);

    if (style == jungle)
    {
        // Crush rises as the bit depth falls: 0.25 with 10 bits, 0.43 with 8 and 0.61 with 6 for
        // variants 0, 1 and 2.
        write.gestured (1, "fxCrush", 0.25f + 0.18f * (float) variant);
        write.gestured (1, "fxBits", (float) (10 - 2 * variant));
    }
}

void synthPopOrHardRock (const ParameterWriter& write, int style, int variant)
{
    write.gestured (1, "fxReverb", style == synthPop ? 0.34f : 0.2f);
    write.gestured (8, "fxReverb", 0.25f);
    write.gestured (1, "snap", 0.9f);
    // Gives 1.8, 2.25 and 2.7, so variant 2 also ends above the 1.7 that the basics wrote.
    write.gestured (0, "drive", 1.8f + 0.45f * (float) variant);
    // The same voices that isTom names in the sound kits; their kit decay of 0.32 is lengthened to
    // 0.5 for every variant.
    for (int tom : { 5, 6, 9 })
    {
        write.gestured (tom, "decay", 0.5f);
        write.gestured (tom, "fxReverb", 0.28f);
    }
    write.gestured ("kit_fxCompressor", 0.3f);

    if (style == synthPop)
    {
        write.gestured (2, "fxChorus", 0.25f);
        setLfo (write, 7, 1, VoiceModulation::pitch, 0.12f, half, VoiceModulation::sine);
    }
}

/** Ambient, Experimental and Downtempo: tonal toms and percussion that drift in frame and space. */
void tonal (const ParameterWriter& write, int style, int variant)
{
    const bool isAmbient = style == ambient;
    // The three toms and voice 7 get identical settings, so they move together. Anything meant for
    // one of them alone has to be written after this loop.
    for (int v : { 5, 6, 9, 7 })
    {
        // loadSoundKit has set "synth" to 0 for every voice, so the scan, sweep and wavetable
        // settings below come with this switch.
        write.gestured (v, "synth", 1.0f);
        // Starts each variant at another point: 0.35, 0.55 and 0.75.
        write.gestured (v, "scan", 0.35f + 0.2f * (float) variant);
        write.gestured (v, "sweep", 0.2f);
        write.gestured (v, "attack", isAmbient ? 0.035f : 0.004f);
        write.gestured (v, "decay", isAmbient ? 1.7f : 0.6f);
        write.gestured (v, "pitchEnv", 3.0f);
        write.gestured (v, "cutoff", isAmbient ? 2200.0f : 6500.0f);
        write.gestured (v, "fxDelay", 0.15f);
        setLfo (write, v, 1, VoiceModulation::wavetableFrame, 0.3f, twoBars, VoiceModulation::sine);
        // Uses the second LFO, since a second call with number 1 would replace the frame movement
        // set just above.
        setLfo (write, v, 2, VoiceModulation::pan, 0.45f, oneBar, VoiceModulation::sine);
    }

    write.gestured (0, "tune", -6.0f);
    write.gestured ("kit_fxReverb", isAmbient ? 0.4f : 0.2f);
    write.gestured ("kit_fxRoom", 0.8f);
    write.gestured ("kit_lowpass", style == experimental ? 14000.0f : 6500.0f);

    if (style == experimental)
    {
        // Kit 4 has left voice 1 with filter mode 1 and a cutoff of 4500, so both mode and cutoff
        // must be replaced. The kit's resonance and filter envelope stay.
        write.gestured (1, "filterMode", highPass);
        write.gestured (1, "cutoff", 1100.0f);
        write.gestured (7, "fold", 0.65f);
        // Takes over LFO 1 of voice 7, which the loop had pointed at the wavetable frame, so it
        // must follow the loop. The pan movement on LFO 2 stays.
        setLfo (write, 7, 1, VoiceModulation::pitch, 0.48f, sixteenth, VoiceModulation::sampleAndHold);
    }
}

void industrialOrDistorted (const ParameterWriter& write, int variant)
{
    for (int v : { 0, 1, 8, 7 })
    {
        // Over the three variants drive goes 3.2, 3.95, 4.7, crush 0.18, 0.36, 0.54 and bits 12,
        // 9, 6, so all three roughen the sound together.
        write.gestured (v, "drive", 3.2f + 0.75f * (float) variant);
        write.gestured (v, "fxCrush", 0.18f + 0.18f * (float) variant);
        write.gestured (v, "fxBits", (float) (12 - 3 * variant));
    }
    // Needed for Distorted, which starts from kit 2; Industrial starts from kit 4 and already has
    // this model on voice 7.
    write.gestured (7, "model", dfamStyle);
    write.gestured (7, "character", 0.9f);
    write.gestured (7, "decay", 0.45f);
    write.gestured ("kit_saturation", 0.38f + 0.18f * (float) variant);
    write.gestured ("kit_drive", 2.5f + (float) variant);
    write.gestured ("kit_trim", -3.0f);
    setLfo (write, 7, 1, VoiceModulation::filterCutoff, 0.42f, eighth, VoiceModulation::sawUp);

    // The third variant adds movement to voice 8 without touching that voice's first LFO.
    if (variant == 2)
        setLfo (write, 8, 2, VoiceModulation::drive, 0.55f, sixteenth, VoiceModulation::sine);
}

void hipHopSounds (const ParameterWriter& write, int variant)
{
    // Each variant is darker than the one before: 8000, 7000, then 6000.
    write.gestured ("kit_lowpass", (float) (8000 - 1000 * variant));
    write.gestured (1, "fxCrush", 0.28f);
    write.gestured (1, "fxBits", 12.0f);
    write.gestured (0, "tune", -3.0f);
    write.gestured (0, "decay", 0.3f);
    write.gestured ("kit_saturation", 0.25f);
}

void houseOrTechno (const ParameterWriter& write, int style, int variant)
{
    write.gestured (0, "decay", style == house ? 0.24f : 0.33f);
    write.gestured (2, "fxReverb", 0.22f);
    write.gestured (4, "decay", 0.2f);
    write.gestured (7, "filterMode", resonantLowPass);
    write.gestured (7, "cutoff", 2000.0f);
    write.gestured (7, "filterEnv", 0.5f);
    write.gestured (7, "resonance", 0.45f);
    setLfo (write, 7, 1, VoiceModulation::filterCutoff, 0.3f, oneBar, VoiceModulation::sine);

    // This is preset 38 (12 * 3 + 2), "Acid Furnace". It keeps the filter settings and LFO written
    // above and swaps the voice's source to a saw wave, which the basics had left at wave 0.
    if (style == techno && variant == 2)
    {
        write.gestured (7, "synth", 1.0f);
        write.gestured (7, "wave", sawWave);
        write.gestured (7, "tune", -12.0f);
        write.gestured ("kit_saturation", 0.3f);
    }
}

// Takes no variant: the three presets differ through the voice basics, the sub preset and the
// saturation minimum alone.
void electroSounds (const ParameterWriter& write)
{
    write.gestured (7, "pitchEnv", 36.0f);
    write.gestured (7, "pitchDecay", 0.09f);
    write.gestured (7, "fxDelay", 0.22f);
    write.gestured (2, "fxReverb", 0.16f);
    write.gestured (8, "model", dfamStyle);
    setLfo (write, 7, 1, VoiceModulation::pitch, 0.2f, half, VoiceModulation::sine);
}
} // namespace

// Expects a preset from 0 to 47, which loadFactoryPreset checks beforehand. A style number outside
// the table falls to the default case and writes no style sound.
void applyStyleSounds (const ParameterWriter& write, int preset)
{
    const int style = preset / numVariants;
    const int variant = preset % numVariants;

    switch (style)
    {
        case trap: case drill:                          trapOrDrill (write, variant); break;
        case drumAndBass: case jungle: case breakbeat:  breaks (write, style, variant); break;
        case synthPop: case hardRock:                   synthPopOrHardRock (write, style, variant); break;
        case ambient: case experimental: case downtempo: tonal (write, style, variant); break;
        case industrial: case distorted:                industrialOrDistorted (write, variant); break;
        case hipHop:                                    hipHopSounds (write, variant); break;
        case house: case techno:                        houseOrTechno (write, style, variant); break;
        case electro:                                   electroSounds (write); break;
        default:                                        break;
    }

    // The third variant of every style but the quietest gets at least a touch of bus saturation.
    if (variant == 2 && style != ambient)
        write.gestured ("kit_saturation", std::max (write.plain ("kit_saturation"), 0.15f));
}
} // namespace factoryPresets
