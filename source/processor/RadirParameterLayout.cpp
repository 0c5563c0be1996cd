/*
 * Builds the full parameter list of the processor, generation by generation, and hands it over as
 * one layout. Radir::layout decides the order, while the builder's family methods turn a voice
 * number and a version into IDs, display names, ranges and defaults and append them to one list.
 * Voices join in different generations, so the same family method runs with different versions:
 * voices 0 to 7 get their basic fields with version 1, voices 8 and 9 with 3, voice 10 with 4 and
 * voice 11 with 8.
 */
#include "Plugin.h"

#include "engine/voice/DrumModels.h"
#include "processor/ShortText.h"
#include "processor/ValueText.h"

// The creation order below is the host's parameter order and part of every stored state: blocks are
// only ever appended, each with the next version hint, and nothing is inserted or reordered.

namespace
{
using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

constexpr int numBasicSoundFields = 14;
constexpr int numLateSoundFields = 6; // wave .. filterDecay

// The defaults that can differ between voices. Fields without a member here, such as tune or pan,
// take one literal default for all voices in the methods that add them.
struct VoiceDefaults
{
    float decay, attack, pitchEnv, pitchDecay, level, cutoff;
    int model;
    float character, snap;
};

// The row number is the voice number. Every value has to lie inside the range its field is given
// in basicSoundFields or modelFields. Voice 11 alone starts with model 1, and it has the longest
// decay and the lowest cutoff.
constexpr VoiceDefaults voiceDefaults[numVoices] = {
    { 0.55f, 0.001f, 28.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.45f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.18f, 0.001f, 9.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.22f, 0.001f, 6.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.28f, 0.001f, 12.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 0.38f, 0.001f, 34.0f, 0.04f, 0.75f, 14000.0f, 0, 0.5f, 0.3f },
    { 1.2f, 0.003f, 12.0f, 0.025f, 0.7f, 3500.0f, 1, 0.12f, 0.08f },
};

// The beat a fresh pattern starts with: voice 0 on steps 0, 4, 8 and 12, voice 1 on 4 and 12,
// voice 3 on every even step below 16. From step 16 on the answer is false for every voice, so
// longer patterns begin with empty bars after the first sixteen steps.
bool basicBeatStep (int voice, int step)
{
    if (voice == 0)
        return step == 0 || step == 4 || step == 8 || step == 12;
    if (voice == 1)
        return step == 4 || step == 12;
    if (voice == 3)
        return step < 16 && step % 2 == 0;
    return false;
}

/** Collects the parameters of one layout with the naming and version rules of each family. */
class LayoutBuilder
{
public:
    // Space for the final count is taken once, so the list does not reallocate while parameters
    // are appended.
    LayoutBuilder() { list.reserve (numParameters); }

    Parameters list;

    // The range has no step interval. A skew below 1 gives the low values more of the control's
    // travel: decay from 0.025 to 2.5 with skew 0.4 stands at about 0.46 in the middle, since 0.5
    // to the power 1 / 0.4 is about 0.177, where a linear range would give about 1.26.
    void addFloat (const juce::String& parameterID, const juce::String& name, int version,
                   float min, float max, float defaultValue, float skew = 1.0f)
    {
        auto attributes = juce::AudioParameterFloatAttributes();
        // The version decides more than the hint: only version 1 floats are shown through
        // valueText, and later ones keep the framework's own text. The decay of voice 0 and that
        // of voice 8 can therefore read differently in the host.
        if (version == 1)
            attributes = attributes.withStringFromValueFunction (valueText);

        list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { parameterID, version }, name,
                                                                     juce::NormalisableRange<float> (min, max, 0.0f, skew),
                                                                     defaultValue, attributes));
    }

    // The default is an index into the choices, not a value, so the order of the names matters to
    // the stored meaning.
    void addChoice (const juce::String& parameterID, const juce::String& name, int version,
                    const juce::StringArray& choices, int defaultIndex = 0)
    {
        list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { parameterID, version }, name,
                                                                      choices, defaultIndex));
    }

    void addBool (const juce::String& parameterID, const juce::String& name, int version, bool defaultValue)
    {
        list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { parameterID, version }, name,
                                                                    defaultValue));
    }

    void addInt (const juce::String& parameterID, const juce::String& name, int version, int min, int max, int defaultValue)
    {
        list.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { parameterID, version }, name,
                                                                   min, max, defaultValue));
    }

    //==============================================================================
    void voiceFloat (int voice, int version, juce::StringRef field, float min, float max, float defaultValue, float skew = 1.0f)
    {
        // The field text serves twice, in the ID and, after the voice's name and a space, as the
        // display name. Fields that need a friendlier name go straight to addFloat or addChoice
        // instead.
        addFloat (Radir::id (voice, field), voiceName (voice, " ", field), version, min, max, defaultValue, skew);
    }

    /** The voice's name followed by the pieces. */
    template <typename... Pieces>
    static juce::String voiceName (int voice, const Pieces&... pieces)
    {
        ShortText name;
        // The pieces are appended from left to right, and numbers are written as decimal digits.
        name << Radir::names[voice];
        (name << ... << pieces);
        return name.toString();
    }

    /** synth .. mute: the fields every voice has had from its first version. */
    void basicSoundFields (int voice, int version)
    {
        const auto& d = voiceDefaults[voice];
        // Voice 11 may ring for up to 8.0 instead of 2.5. With the same skew, the middle of its
        // decay control is therefore about 1.43, not 0.46.
        const float maxDecay = voice == 11 ? 8.0f : 2.5f;

        voiceFloat (voice, version, "synth", 0.0f, 1.0f, 0.0f);
        voiceFloat (voice, version, "tune", -24.0f, 24.0f, 0.0f);
        voiceFloat (voice, version, "decay", 0.025f, maxDecay, d.decay, 0.4f);
        voiceFloat (voice, version, "attack", 0.0005f, 0.1f, d.attack, 0.4f);
        voiceFloat (voice, version, "pitchEnv", 0.0f, 48.0f, d.pitchEnv);
        voiceFloat (voice, version, "pitchDecay", 0.005f, 0.4f, d.pitchDecay, 0.4f);
        voiceFloat (voice, version, "level", 0.0f, 1.0f, d.level);
        voiceFloat (voice, version, "pan", -1.0f, 1.0f, 0.0f);
        voiceFloat (voice, version, "cutoff", 100.0f, 18000.0f, d.cutoff, 0.35f);
        voiceFloat (voice, version, "drive", 1.0f, 5.0f, 1.0f);
        voiceFloat (voice, version, "scan", 0.0f, 1.0f, 0.0f);
        voiceFloat (voice, version, "sweep", -1.0f, 1.0f, 0.0f);
        voiceFloat (voice, version, "fold", 0.0f, 1.0f, 0.0f);
        voiceFloat (voice, version, "mute", 0.0f, 1.0f, 0.0f);
    }

    /** wave .. filterDecay, added in the second generation. */
    void lateSoundFields (int voice, int version)
    {
        // Only the display name differs between the voices; the ID uses "filterMode" for all of
        // them.
        const char* filterSuffix = voice < 8 ? " filter type" : " filter";

        addChoice (Radir::id (voice, "wave"), voiceName (voice, " oscillator"), version, toStringArray (waveNames, 5));
        voiceFloat (voice, version, "noiseMix", 0.0f, 1.0f, 0.0f);
        addChoice (Radir::id (voice, "filterMode"), voiceName (voice, filterSuffix), version, toStringArray (filterModeNames, 4));
        voiceFloat (voice, version, "resonance", 0.0f, 0.95f, 0.0f);
        voiceFloat (voice, version, "filterEnv", -1.0f, 1.0f, 0.0f);
        voiceFloat (voice, version, "filterDecay", 0.005f, 2.0f, 0.15f, 0.4f);
    }

    void steps (int voice, int version, int firstStep, int endStep)
    {
        // The end is exclusive, so a call for 0 to 16 and a later one for 16 to maxSteps join
        // without a gap or a repeated ID. All six fields of one step come before the next step,
        // which makes 96 parameters for sixteen steps.
        for (int s = firstStep; s < endStep; ++s)
        {
            // Step 3 with "vel" gives "s3vel". ref() points into the temporary text, which lives
            // until the end of the full call; voiceFloat makes its own strings from it before
            // that.
            auto field = [s] (const char* name) { return ShortText() << 's' << s << name; };
            voiceFloat (voice, version, field ("on").ref(), 0.0f, 1.0f, basicBeatStep (voice, s) ? 1.0f : 0.0f);
            voiceFloat (voice, version, field ("vel").ref(), 0.0f, 1.0f, 0.8f);
            voiceFloat (voice, version, field ("pitch").ref(), -24.0f, 24.0f, 0.0f);
            voiceFloat (voice, version, field ("gate").ref(), 0.05f, 1.0f, 1.0f);
            voiceFloat (voice, version, field ("prob").ref(), 0.0f, 1.0f, 1.0f);
            voiceFloat (voice, version, field ("accent").ref(), 0.0f, 1.0f, 0.0f);
        }
    }

    void modelFields (int voice, int version)
    {
        const auto& d = voiceDefaults[voice];

        addChoice (Radir::id (voice, "model"), voiceName (voice, " drum model"), version, drumModels::families, d.model);
        addFloat (Radir::id (voice, "character"), voiceName (voice, " character"), version, 0.0f, 1.0f, d.character);
        // The ID says "snap" for every voice, though all but voice 11 show it as "transient".
        addFloat (Radir::id (voice, "snap"), voiceName (voice, voice == 11 ? " snap" : " transient"), version, 0.0f, 1.0f, d.snap);
    }

    void voiceEffectRows (const juce::String& idPrefix, const juce::String& namePrefix, int version)
    {
        // The table's row order becomes parameter order, and this loop runs in the middle of the
        // layout for several voices and the kit. A new row would therefore shift everything that
        // follows, not just extend the end.
        for (const auto& row : VoiceEffects::specs)
            addFloat (idPrefix + row.id, namePrefix + row.name, version, row.min, row.max, row.defaultValue, row.skew);
    }

    void extendedEffectRows (const juce::String& idPrefix, const juce::String& namePrefix, int version)
    {
        for (int r = 0; r < ExtendedDrumEffects::numSpecs; ++r)
        {
            const auto& row = ExtendedDrumEffects::specs[(size_t) r];
            const auto parameterID = idPrefix + row.id;
            const auto name = namePrefix + row.name;

            // Only continuous rows use the range and default of the table. Choices start at their
            // first name and toggles start off, whatever the row holds.
            switch (ExtendedDrumEffects::kindOf (r))
            {
                case ExtendedDrumEffects::Kind::choice:
                    // Style names share one array, and a row takes three neighbours from its own
                    // offset: an offset of 3 would pick entries 3, 4 and 5.
                    addChoice (parameterID, name, version, toStringArray (styleNames + ExtendedDrumEffects::styleOffset (r), 3));
                    break;
                case ExtendedDrumEffects::Kind::toggle:
                    addBool (parameterID, name, version, false);
                    break;
                case ExtendedDrumEffects::Kind::continuous:
                    addFloat (parameterID, name, version, row.min, row.max, row.defaultValue, row.skew);
                    break;
            }
        }
    }

    void solo (int voice, int version)
    {
        addBool (Radir::id (voice, "solo"), voiceName (voice, " solo"), version, false);
    }

    void lfoFields (int voice, int version)
    {
        // A label's position is the field number used below for both the ID and the name, so
        // labels and calls must stay in the same order.
        static constexpr const char* labels[VoiceModulation::numFields] = { "target", "shape", "rate", "depth",
                                                                            "sync", "division", "restart on hit" };
        for (int lfo = 0; lfo < VoiceModulation::numLfos; ++lfo)
        {
            auto parameterID = [&] (int field) { return Radir::id (voice, VoiceModulation::key (lfo, field)); };
            // Names count from one while the key gets the number from zero: lfo 0 appears as "LFO
            // 1".
            auto name = [&] (int field) { return voiceName (voice, " LFO ", lfo + 1, " ", labels[field]); };

            addChoice (parameterID (0), name (0), version, VoiceModulation::targetNames, 0);
            addChoice (parameterID (1), name (1), version, VoiceModulation::shapeNames, 0);
            addFloat (parameterID (2), name (2), version, 0.05f, 20.0f, 1.0f, 0.4f);
            addFloat (parameterID (3), name (3), version, -1.0f, 1.0f, 0.0f);
            addBool (parameterID (4), name (4), version, true);
            // The default is the fourth entry of divisionNames, so that list needs at least four
            // names.
            addChoice (parameterID (5), name (5), version, VoiceModulation::divisionNames, 3);
            addBool (parameterID (6), name (6), version, true);
        }
    }

    void sampleFields (int voice)
    {
        // These fields reach all voices in a single generation, so the version is fixed at 10 here
        // rather than passed in. The switches come first and all start off.
        for (const char* field : { "sampleEnabled", "sampleReverse", "sampleNormalize", "sampleEnvelope", "sampleFilter" })
            addBool (Radir::id (voice, field), voiceName (voice, " ", field), 10, false);

        voiceFloat (voice, 10, "sampleStart", 0.0f, 1.0f, 0.0f);
        // Start 0 and end 1 select the whole span by default.
        voiceFloat (voice, 10, "sampleEnd", 0.0f, 1.0f, 1.0f);
        voiceFloat (voice, 10, "sampleFadeIn", 0.0f, 0.5f, 0.0f);
        voiceFloat (voice, 10, "sampleFadeOut", 0.0f, 0.5f, 0.003f);
    }
};
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout Radir::layout()
{
    LayoutBuilder b;

    // Generation 1: the first globals and the first eight voices with sixteen steps.
    b.addFloat ("run", "Internal play", 1, 0.0f, 1.0f, 0.0f);
    b.addFloat ("sync", "Host sync", 1, 0.0f, 1.0f, 0.0f);
    b.addFloat ("bpm", "Tempo", 1, 40.0f, 240.0f, 120.0f);
    b.addFloat ("swing", "Swing", 1, 0.0f, 0.65f, 0.0f);
    b.addFloat ("master", "Master", 1, 0.0f, 1.0f, 0.75f);
    b.addFloat ("delay", "Delay send", 1, 0.0f, 0.5f, 0.0f);
    b.addFloat ("feedback", "Delay feedback", 1, 0.0f, 0.75f, 0.25f);

    // Each voice is finished before the next begins. After the seven globals, voice 0 takes 14
    // sound fields and 96 step fields, so voice 1 starts at index 7 + 110 = 117.
    for (int v = 0; v < 8; ++v)
    {
        b.basicSoundFields (v, 1);
        b.steps (v, 1, 0, 16);
    }

    // Generation 2: pattern length, the late sound fields and 256 steps.
    b.addInt ("bars", "Pattern bars", 2, 1, maxBars, 1);
    b.addChoice ("resolution", "Steps per bar", 2, toStringArray (resolutionNames, 3), 1);

    for (int v = 0; v < 8; ++v)
    {
        b.lateSoundFields (v, 2);
        // Carries on at step 16, where generation 1 stops for these voices.
        b.steps (v, 2, 16, maxSteps);
    }

    // Generation 3: voices 8 and 9, drum models and voice effects, record arm.
    for (int v = 8; v < 10; ++v)
    {
        b.basicSoundFields (v, 3);
        b.lateSoundFields (v, 3);
        // These voices have no earlier steps, so their pattern is added from step 0 in one run.
        b.steps (v, 3, 0, maxSteps);
    }

    // A separate loop, because voices 0 to 7 receive these families here as well, long after their
    // basic fields.
    for (int v = 0; v < 10; ++v)
    {
        b.modelFields (v, 3);
        b.voiceEffectRows (id (v, {}), names[v] + " ", 3);
    }

    b.addFloat ("record", "Record arm", 3, 0.0f, 1.0f, 0.0f);

    // Generation 4: voice 10 and the kit bus.
    b.basicSoundFields (10, 4);
    b.lateSoundFields (10, 4);
    b.steps (10, 4, 0, maxSteps);
    b.modelFields (10, 4);
    b.voiceEffectRows (id (10, {}), names[10] + " ", 4);
    // The kit bus reuses the table of the voices; the "kit_" prefix keeps its IDs apart from
    // theirs.
    b.voiceEffectRows ("kit_", "KIT ", 4);
    b.addFloat ("kit_saturation", "Kit saturation", 4, 0.0f, 1.0f, 0.0f);
    b.addFloat ("kit_drive", "Kit drive", 4, 1.0f, 8.0f, 2.0f);
    b.addFloat ("kit_trim", "Kit trim", 4, -18.0f, 6.0f, 0.0f);
    b.addFloat ("kit_bypass", "Kit FX bypass", 4, 0.0f, 1.0f, 0.0f);

    // Generation 5: solos, count-in and metronome, kit filters, width and tremolo.
    for (int v = 0; v < 11; ++v)
        b.solo (v, 5);

    b.addChoice ("countIn", "Recording count-in", 5, toStringArray (countInNames, 3), 0);
    b.addBool ("metronome", "Metronome", 5, false);
    b.addFloat ("clickLevel", "Click level", 5, 0.0f, 0.3f, 0.1f);
    b.addFloat ("kit_highpass", "Kit low cut", 5, 20.0f, 2000.0f, 20.0f, 0.4f);
    // The default is the top of the range, as the low cut's default is the bottom of its own.
    b.addFloat ("kit_lowpass", "Kit high cut", 5, 200.0f, 20000.0f, 20000.0f, 0.4f);
    b.addFloat ("kit_width", "Kit stereo width", 5, 0.0f, 2.0f, 1.0f);
    b.addFloat ("kit_tremolo", "Kit tremolo", 5, 0.0f, 1.0f, 0.0f);
    b.addFloat ("kit_tremoloRate", "Kit tremolo rate", 5, 0.1f, 15.0f, 4.0f, 0.4f);

    // Generation 6.
    b.addBool ("auditionEdits", "Audition edits", 6, false);

    // Generation 7: LFOs of voices 0 to 10.
    for (int v = 0; v < 11; ++v)
        b.lfoFields (v, 7);

    // Generation 8: the sub kick, whole.
    b.basicSoundFields (11, 8);
    b.lateSoundFields (11, 8);
    b.steps (11, 8, 0, maxSteps);
    b.modelFields (11, 8);
    b.voiceEffectRows (id (11, {}), names[11] + " ", 8);
    // The loops of generations 5 and 7 end before voice 11, so its solo and LFOs are added here.
    b.solo (11, 8);
    b.lfoFields (11, 8);

    // Generation 9: humanize.
    b.addBool ("humanize", "Humanize playback", 9, false);
    b.addFloat ("humanizeTime", "Humanize timing", 9, 0.0f, 0.02f, 0.008f);
    b.addFloat ("humanizeVelocity", "Humanize velocity", 9, 0.0f, 0.3f, 0.08f);

    // Generation 10: sample playback fields.
    for (int v = 0; v < numVoices; ++v)
        b.sampleFields (v);

    // Generation 11: high-quality resampling.
    for (int v = 0; v < numVoices; ++v)
        b.addBool (id (v, "sampleHQ"), names[v] + " HQ sample resampling", 11, false);

    // Generation 12: stereo chorus, echo and reverb per voice and on the kit bus.
    for (int v = 0; v < numVoices; ++v)
        b.extendedEffectRows (id (v, {}), names[v] + " ", 12);
    b.extendedEffectRows ("kit_", "Kit ", 12);

    // Checks in debug builds that the families and tables above still add up to the declared
    // count. A changed table or voice count shows up here.
    jassert (b.list.size() == numParameters);
    // The layout takes ownership: the unique pointers are moved out of the list.
    return { b.list.begin(), b.list.end() };
}
