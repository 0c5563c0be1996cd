/*
 * Sets up the processor around its parameter tree: it builds the parameter ids, looks them up at
 * construction and keeps pointers to the live values in arrays by voice and field, so that later
 * reads need no search by name. Many of these are also registered with parameterChanges, by group
 * and row. Construction and destruction hold the message thread, where a timer runs the
 * processor's upkeep at a rate that depends on whether an editor is in a window.
 * createPluginFilter wraps construction and then connects the shared user presets.
 */
#include "Plugin.h"

#include "editor/Editor.h"
#include "processor/ParameterIndex.h"
#include "processor/ParameterWriter.h"
#include "processor/ProcessorUpkeep.h"

#include <utility>

namespace
{
/** The message thread's upkeep: the performance queue drained as fast as before any editor, or a
    few times a second beside an editor that drains it itself. */
constexpr int upkeepHz = 60, upkeepHzBesideEditor = 1;
} // namespace

// Indexed by voice in the same order as names, so voice 3, CLOSED HAT, has note 42.
const int Radir::notes[numVoices] = { 36, 38, 39, 42, 46, 45, 50, 37, 40, 47, 35, 24 };
// Voice numbers by position, which puts kindred drums side by side: 0, 10, 11 are the three kicks.
// It must stay a permutation of 0 to 11, or a voice would be missing or doubled.
const int Radir::displayOrder[numVoices] = { 0, 10, 11, 1, 8, 2, 3, 4, 6, 9, 5, 7 };

const juce::StringArray Radir::names { "KICK", "SNARE", "CLAP", "CLOSED HAT", "OPEN HAT", "LOW TOM",
                                       "HIGH TOM", "PERC", "SNARE 2", "MID TOM", "KICK 2", "SUB KICK" };

// The position here is the second index of sampleValues, so reordering the list moves the cached
// pointers too. sampleHQ is not in it and has its own array, hqValues.
const juce::StringArray Radir::sampleFields { "sampleEnabled", "sampleStart", "sampleEnd", "sampleFadeIn",
                                              "sampleFadeOut", "sampleReverse", "sampleNormalize",
                                              "sampleEnvelope", "sampleFilter" };

juce::String Radir::id (int voice, juce::StringRef suffix)
{
    return idText (voice, suffix).toString();
}

// Voices count from 0: voice 3 with "decay" gives "v3_decay".
ShortText Radir::idText (int voice, juce::StringRef suffix)
{
    ShortText text;
    text << 'v' << voice << '_' << suffix;
    return text;
}

juce::String Radir::kitID (juce::StringRef field)
{
    return kitIDText (field).toString();
}

ShortText Radir::kitIDText (juce::StringRef field)
{
    ShortText text;
    text << "kit_" << field;
    return text;
}

juce::String Radir::stepID (int voice, int step, juce::StringRef field)
{
    return stepIDText (voice, step, field).toString();
}

// Nothing separates the step from the field: voice 3, step 12, "on" gives "v3_s12on".
ShortText Radir::stepIDText (int voice, int step, juce::StringRef field)
{
    ShortText text;
    text << 'v' << voice << "_s" << step << field;
    return text;
}

Radir::Radir()
    : juce::AudioProcessor (BusesProperties().withOutput ("Stereo", juce::AudioChannelSet::stereo(), true)),
      messageThreadHold (MessageThreadHold::Take::now),
      parameters (*this, nullptr, kitType, layout()),
      freshStandaloneStart (wrapperType == wrapperType_Standalone)
{
    initialisePerformance();

    const ParameterIndex index (learnParameters);
    // Has to come before emptyDefaultPattern, which reads the step values through the pointers
    // cached here.
    cacheParameterPointers (index);
    emptyDefaultPattern();
    cacheLateParameterPointers (index);
    parameters.state.setProperty ("kitName", "INIT", nullptr);
    startTimerHz (upkeepHz);
    // Released only now, so that the timer started above cannot tick on a half-built processor.
    messageThreadHold.release();
}

Radir::~Radir()
{
    // Held until the first member, and so the last, is destroyed: the parameter tree's timer and
    // the performance drain must not run while the trees go.
    messageThreadHold.take();
    // The timer base class is destroyed after the members, so leaving the stop to it would let a
    // tick run the upkeep on members already gone.
    stopTimer();
}

void Radir::cacheParameterPointers (const ParameterIndex& index)
{
    // Each entry pairs a member with the id whose value it receives, so a new single parameter
    // needs only a line here. These are cached without being watched for changes.
    static constexpr std::pair<RawValue Radir::*, const char*> singles[] = {
        { &Radir::runValue, "run" }, { &Radir::syncValue, "sync" }, { &Radir::bpmValue, "bpm" },
        { &Radir::swingValue, "swing" }, { &Radir::masterValue, "master" }, { &Radir::delayValue, "delay" },
        { &Radir::feedbackValue, "feedback" }, { &Radir::barsValue, "bars" }, { &Radir::resolutionValue, "resolution" },
        { &Radir::countInValue, "countIn" }, { &Radir::metronomeValue, "metronome" },
        { &Radir::clickLevelValue, "clickLevel" }
    };
    for (const auto& [slot, parameterID] : singles)
        this->*slot = rawValue (index, parameterID);

    // The parameters the audio thread reads every block are also watched for changes, by group.
    using Changes = ParameterChangeCounts;
    // The row is the voice number, or kitRow for parameters of the whole kit.
    const auto cacheWatched = [&] (RawValue& slot, Changes::Group group, int row, const ShortText& parameterID) {
        slot = watchedRawValue (index, group, row, parameterID);
    };

    static constexpr std::pair<RawValue Radir::*, const char*> kitBusSingles[] = {
        { &Radir::kitSaturationValue, "kit_saturation" }, { &Radir::kitDriveValue, "kit_drive" },
        { &Radir::kitTrimValue, "kit_trim" }, { &Radir::kitBypassValue, "kit_bypass" },
        { &Radir::kitHighpassValue, "kit_highpass" }, { &Radir::kitLowpassValue, "kit_lowpass" },
        { &Radir::kitWidthValue, "kit_width" }, { &Radir::kitTremoloValue, "kit_tremolo" },
        { &Radir::kitTremoloRateValue, "kit_tremoloRate" }
    };
    for (const auto& [slot, parameterID] : kitBusSingles)
        cacheWatched (this->*slot, Changes::effects, Changes::kitRow, ShortText() << parameterID);

    for (int v = 0; v < numVoices; ++v)
        for (int f = 0; f < numSoundFields; ++f)
            cacheWatched (soundValues[v][f], Changes::sounds, v, idText (v, soundFieldNames[f]));

    // The engine reads a step's fields in the order on, prob, vel, pitch, gate, accent.
    static constexpr const char* stepReadOrder[numStepFields] = { "on", "prob", "vel", "pitch", "gate", "accent" };
    // The last index is the position in stepReadOrder, not a number from the layout, so constants
    // such as stepOn have to follow that same order.
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
            for (int k = 0; k < numStepFields; ++k)
                stepValues[v][s][k] = rawValue (index, stepIDText (v, s, stepReadOrder[k]).view());

    for (int v = 0; v < numVoices; ++v)
        for (int r = 0; r < VoiceEffects::numSpecs; ++r)
            cacheWatched (effectValues[v][r], Changes::effects, v, idText (v, VoiceEffects::specs[(size_t) r].id));

    for (int r = 0; r < VoiceEffects::numSpecs; ++r)
        cacheWatched (kitEffectValues[r], Changes::effects, Changes::kitRow, kitIDText (VoiceEffects::specs[(size_t) r].id));

    for (int v = 0; v < numVoices; ++v)
        soloValues[v] = rawValue (index, idText (v, "solo").view());

    // Both LFOs share one flat row per voice: field 2 of LFO 1 sits at numFields + 2. Code that
    // reads modulationValues must use the same formula.
    for (int v = 0; v < numVoices; ++v)
        for (int lfo = 0; lfo < VoiceModulation::numLfos; ++lfo)
            for (int field = 0; field < VoiceModulation::numFields; ++field)
                cacheWatched (modulationValues[v][lfo * VoiceModulation::numFields + field], Changes::modulation, v,
                              idText (v, VoiceModulation::key (lfo, field)));

    // Runs one row past the voices: rows 0 to numVoices - 1 take voice ids, and row numVoices
    // takes the kit's own. That last number is also passed as the watch row, where the loops above
    // pass kitRow, so the two have to agree.
    for (int v = 0; v <= numVoices; ++v)
        for (int r = 0; r < ExtendedDrumEffects::numSpecs; ++r)
        {
            const char* suffix = ExtendedDrumEffects::specs[(size_t) r].id;
            cacheWatched (extendedEffectValues[v][r], Changes::effects, v, v < numVoices ? idText (v, suffix) : kitIDText (suffix));
        }
}

// Looks only at voices 0 to 7 and steps 0 to 15, and writes only to steps that are on. A default
// hit added outside that range would survive into new instances.
void Radir::emptyDefaultPattern()
{
    // The parameter defaults keep a basic beat, but a new instance starts with an empty pattern.
    for (int v = 0; v < 8; ++v)
        for (int s = 0; s < 16; ++s)
            if (isOn (stepValues[v][s][stepOn]))
                ParameterWriter (parameters).bare (stepID (v, s, "on"), 0.0f);
}

void Radir::cacheLateParameterPointers (const ParameterIndex& index)
{
    humanizeValue = rawValue (index, "humanize");
    humanizeTimeValue = rawValue (index, "humanizeTime");
    humanizeVelocityValue = rawValue (index, "humanizeVelocity");

    for (int v = 0; v < numVoices; ++v)
    {
        hqValues[v] = watchedRawValue (index, ParameterChangeCounts::samples, v, idText (v, "sampleHQ"));
        for (int c = 0; c < numSampleFields; ++c)
            sampleValues[v][c] = watchedRawValue (index, ParameterChangeCounts::samples, v, idText (v, sampleFields[c]));
    }
}

// The row and group given here decide which change count the parameter belongs to, so a wrong one
// would report its changes under another voice or group.
RawValue Radir::watchedRawValue (const ParameterIndex& index, ParameterChangeCounts::Group group, int row,
                                 const ShortText& parameterID)
{
    parameterChanges.watch (group, row, parameterID.ref());
    return rawValue (index, parameterID.view());
}

// An id that is not in the index gives an empty RawValue instead of an error, so a misspelt id
// does not stop construction.
RawValue Radir::rawValue (const ParameterIndex& index, std::string_view parameterID) const
{
    const auto* parameter = index.find (parameterID);
    return parameter == nullptr ? RawValue {} : rawValue (*parameter);
}

// The same lookup through the parameter tree, for callers that have no ParameterIndex at hand.
RawValue Radir::rawValue (const juce::String& parameterID) const
{
    const auto* parameter = parameters.getParameter (parameterID);
    return parameter == nullptr ? RawValue {} : rawValue (*parameter);
}

// Pairs the tree's live value, in plain units, with the parameter's plain default. The tree owns
// that value, so the pointer is good only as long as parameters exists.
RawValue Radir::rawValue (const juce::RangedAudioParameter& parameter) const
{
    return { parameters.getRawParameterValue (parameter.paramID), ParameterWriter::plainDefault (parameter) };
}

//==============================================================================
const juce::String Radir::getName() const { return "ZURE DRUMS"; }
void Radir::releaseResources() {}
// A constant, not worked out from the current delay or decay settings; hosts use it to decide how
// long to keep processing after the input ends.
double Radir::getTailLengthSeconds() const { return 110.0; }
bool Radir::acceptsMidi() const { return true; }
bool Radir::producesMidi() const { return false; }
bool Radir::isMidiEffect() const { return false; }
bool Radir::hasEditor() const { return true; }
// One fixed program is reported because some hosts cope badly with none; selecting or renaming it
// does nothing.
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
    // Cleared for good by the first editor, so code that wants to know about a fresh standalone
    // start must ask before this.
    freshStandaloneStart = false;
    // Refreshed before the editor is built, so that its constructor already finds the current
    // presets.
    refreshUserPresets (true);
    return new Editor (*this);
}

void Radir::editorLeaving()
{
    // Returns to the fast rate at once; the slow timer could take up to a second to notice that
    // the editor has gone.
    startTimerHz (upkeepHz);
}

void Radir::timerCallback()
{
    runProcessorUpkeep (*this);

    // An editor in a window drains the performance queue on every frame it shows and runs the
    // upkeep with each refresh; beside it the timer only notices the editor leaving.
    const auto* editor = getActiveEditor();
    // (In a window at all: whether it shows would ask the window system on every tick.)
    const int hz = editor != nullptr && editor->getPeer() != nullptr ? upkeepHzBesideEditor : upkeepHz;
    // The interval is in whole milliseconds, so the comparison uses the same integer division as
    // startTimerHz: 60 Hz gives 16, 1 Hz gives 1000. Restarting only on a change avoids resetting
    // the countdown on every tick.
    if (getTimerInterval() != 1000 / hz)
        startTimerHz (hz);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // A host creates instances on a thread of its own; the library's slot trees are the message
    // thread's like every other tree of the processor.
    const MessageThreadHold hold (MessageThreadHold::Take::now);
    auto processor = std::make_unique<Radir>();
    // The constructor does not attach the shared library itself, so an instance made directly, as
    // the benchmarks do, works without it until this is called. The constructor has released its
    // own hold by now, so the one above is what covers this call.
    processor->enableSharedUserPresets (UserPresetLibrary::defaultDirectory());
    // Ownership passes to the caller; until here the unique_ptr would delete the processor if
    // connecting the library threw.
    return processor.release();
}
