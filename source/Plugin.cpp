#include "Plugin.h"

#include "editor/Editor.h"
#include "processor/ParameterWriter.h"

#include <charconv>
#include <unordered_map>

namespace
{
/** head followed by tail in one allocation: construction makes some forty thousand IDs, and
    joining them from pieces made a string for every piece. */
juce::String joined (const char* head, const char* headEnd, const juce::String& tail)
{
    juce::String result;
    result.preallocateBytes ((size_t) (headEnd - head) + tail.getNumBytesAsUTF8());
    result.appendCharPointer (juce::CharPointer_UTF8 (head), juce::CharPointer_UTF8 (headEnd));
    result += tail;
    return result;
}

/** Writes the number after a prefix letter and returns the end. */
char* numbered (char* at, char* end, char letter, int number) noexcept
{
    *at++ = letter;
    return std::to_chars (at, end, number).ptr;
}
} // namespace

const int Radir::notes[numVoices] = { 36, 38, 39, 42, 46, 45, 50, 37, 40, 47, 35, 24 };
const int Radir::displayOrder[numVoices] = { 0, 10, 11, 1, 8, 2, 3, 4, 6, 9, 5, 7 };

const juce::StringArray Radir::names { "KICK", "SNARE", "CLAP", "CLOSED HAT", "OPEN HAT", "LOW TOM",
                                       "HIGH TOM", "PERC", "SNARE 2", "MID TOM", "KICK 2", "SUB KICK" };

const juce::StringArray Radir::sampleFields { "sampleEnabled", "sampleStart", "sampleEnd", "sampleFadeIn",
                                              "sampleFadeOut", "sampleReverse", "sampleNormalize",
                                              "sampleEnvelope", "sampleFilter" };

juce::String Radir::id (int voice, const juce::String& suffix)
{
    char head[16];
    auto* end = numbered (head, head + sizeof head, 'v', voice);
    *end++ = '_';
    return joined (head, end, suffix);
}

juce::String Radir::stepID (int voice, int step, const juce::String& field)
{
    char head[32];
    auto* end = numbered (head, head + sizeof head, 'v', voice);
    *end++ = '_';
    end = numbered (end, head + sizeof head, 's', step);
    return joined (head, end, field);
}

Radir::Radir()
    : juce::AudioProcessor (BusesProperties().withOutput ("Stereo", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "ZURE_DRUMS", layout()),
      freshStandaloneStart (wrapperType == wrapperType_Standalone)
{
    cacheParameterPointers();
    initialisePerformance();
    emptyDefaultPattern();
    cacheLateParameterPointers();
    parameters.state.setProperty ("kitName", "INIT", nullptr);
    startTimerHz (60);
}

Radir::~Radir()
{
    // No queue drain may run while the members below are torn down.
    stopTimer();
}

void Radir::cacheParameterPointers()
{
    // One search of the framework's ID map per parameter instead of two: the parameter itself,
    // for its default, comes from a table made once here.
    std::unordered_map<juce::String, const juce::RangedAudioParameter*> byID;
    byID.reserve ((size_t) getParameters().size());
    for (auto* parameter : getParameters())
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            byID.emplace (ranged->paramID, ranged);

    auto raw = [&] (const juce::String& parameterID) -> RawValue {
        const auto found = byID.find (parameterID);
        if (found == byID.end())
            return {};
        return rawValue (*found->second);
    };

    runValue = raw ("run");
    syncValue = raw ("sync");
    bpmValue = raw ("bpm");
    swingValue = raw ("swing");
    masterValue = raw ("master");
    delayValue = raw ("delay");
    feedbackValue = raw ("feedback");
    barsValue = raw ("bars");
    resolutionValue = raw ("resolution");

    for (int v = 0; v < numVoices; ++v)
        for (int f = 0; f < numSoundFields; ++f)
            soundValues[v][f] = raw (id (v, soundFieldNames[f]));

    // The engine reads a step's fields in the order on, prob, vel, pitch, gate, accent.
    static constexpr const char* stepReadOrder[numStepFields] = { "on", "prob", "vel", "pitch", "gate", "accent" };
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
            for (int k = 0; k < numStepFields; ++k)
                stepValues[v][s][k] = raw (stepID (v, s, stepReadOrder[k]));

    for (int v = 0; v < numVoices; ++v)
        for (int r = 0; r < VoiceEffects::numSpecs; ++r)
            effectValues[v][r] = raw (id (v, VoiceEffects::specs[(size_t) r].id));

    for (int r = 0; r < VoiceEffects::numSpecs; ++r)
        kitEffectValues[r] = raw ("kit_" + juce::String (VoiceEffects::specs[(size_t) r].id));

    kitSaturationValue = raw ("kit_saturation");
    kitDriveValue = raw ("kit_drive");
    kitTrimValue = raw ("kit_trim");
    kitBypassValue = raw ("kit_bypass");
    kitHighpassValue = raw ("kit_highpass");
    kitLowpassValue = raw ("kit_lowpass");
    kitWidthValue = raw ("kit_width");
    kitTremoloValue = raw ("kit_tremolo");
    kitTremoloRateValue = raw ("kit_tremoloRate");

    for (int v = 0; v < numVoices; ++v)
        soloValues[v] = raw (id (v, "solo"));

    countInValue = raw ("countIn");
    metronomeValue = raw ("metronome");
    clickLevelValue = raw ("clickLevel");

    for (int v = 0; v < numVoices; ++v)
        for (int lfo = 0; lfo < VoiceModulation::numLfos; ++lfo)
            for (int field = 0; field < VoiceModulation::numFields; ++field)
                modulationValues[v][lfo * VoiceModulation::numFields + field] = raw (id (v, VoiceModulation::key (lfo, field)));

    for (int v = 0; v <= numVoices; ++v)
        for (int r = 0; r < ExtendedDrumEffects::numSpecs; ++r)
        {
            const juce::String suffix (ExtendedDrumEffects::specs[(size_t) r].id);
            extendedEffectValues[v][r] = raw (v < numVoices ? id (v, suffix) : "kit_" + suffix);
        }
}

void Radir::emptyDefaultPattern()
{
    // The parameter defaults keep a basic beat, but a new instance starts with an empty pattern.
    for (int v = 0; v < 8; ++v)
        for (int s = 0; s < 16; ++s)
            if (isOn (stepValues[v][s][stepOn]))
                ParameterWriter (parameters).bare (stepID (v, s, "on"), 0.0f);
}

void Radir::cacheLateParameterPointers()
{
    humanizeValue = rawValue ("humanize");
    humanizeTimeValue = rawValue ("humanizeTime");
    humanizeVelocityValue = rawValue ("humanizeVelocity");

    for (int v = 0; v < numVoices; ++v)
        hqValues[v] = rawValue (id (v, "sampleHQ"));

    for (int v = 0; v < numVoices; ++v)
        for (int c = 0; c < numSampleFields; ++c)
            sampleValues[v][c] = rawValue (id (v, sampleFields[c]));
}

RawValue Radir::rawValue (const juce::String& parameterID) const
{
    const auto* parameter = parameters.getParameter (parameterID);
    return parameter == nullptr ? RawValue {} : rawValue (*parameter);
}

RawValue Radir::rawValue (const juce::RangedAudioParameter& parameter) const
{
    return { parameters.getRawParameterValue (parameter.paramID), ParameterWriter::plainDefault (parameter) };
}

//==============================================================================
const juce::String Radir::getName() const { return "ZURE DRUMS"; }
void Radir::releaseResources() {}
double Radir::getTailLengthSeconds() const { return 110.0; }
bool Radir::acceptsMidi() const { return true; }
bool Radir::producesMidi() const { return false; }
bool Radir::isMidiEffect() const { return false; }
bool Radir::hasEditor() const { return true; }
int Radir::getNumPrograms() { return 1; }
int Radir::getCurrentProgram() { return 0; }
void Radir::setCurrentProgram (int) {}
const juce::String Radir::getProgramName (int) { return "Kit"; }
void Radir::changeProgramName (int, const juce::String&) {}

bool Radir::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* Radir::createEditor()
{
    freshStandaloneStart = false;
    refreshUserPresets (true);
    return new Editor (*this);
}

void Radir::timerCallback()
{
    flushPerformance();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<Radir>();
    processor->enableSharedUserPresets (UserPresetLibrary::defaultDirectory());
    return processor.release();
}
