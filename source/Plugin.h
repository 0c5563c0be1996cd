#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "content/state/KitVoiceContent.h"
#include "content/library/PresetFileJobs.h"
#include "content/library/SlotFileBytes.h"
#include "content/library/UserPresetLibrary.h"
#include "engine/wavetables/CustomTable.h"
#include "engine/samples/DrumSample.h"
#include "engine/voice/DrumVoice.h"
#include "engine/voice/VoiceControlRamps.h"
#include "engine/voice/VoiceControls.h"
#include "engine/samples/HighQualitySample.h"
#include "engine/effectchains/EffectChains.h"
#include "engine/transport/LiveRecording.h"
#include "engine/transport/Transport.h"
#include "engine/samples/SamplePreview.h"
#include "engine/samples/SampleQualityWorker.h"
#include "engine/samplevoices/SampleVoices.h"
#include "engine/stores/SampleStore.h"
#include "engine/stores/TableStore.h"
#include "engine/effects/VoiceEffectChain.h"
#include "engine/master/MasterStage.h"
#include "engine/RawValues.h"
#include "engine/modulation/VoiceModulation.h"
#include "engine/voices/KitVoices.h"
#include "engine/voices/VoiceOscillators.h"
#include "engine/sequencer/ZurePianoEvents.h"
#include "processor/MessageThreadHold.h"
#include "processor/ParameterChangeCounts.h"
#include "processor/ParameterTreeFlush.h"
#include "processor/ParameterVocabulary.h"
#include "processor/ShortText.h"

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class StoredZipWriter;

class ParameterIndex;

/** The drum machine's audio processor: parameters, sound engine, hand-offs between threads. */
class Radir : public juce::AudioProcessor,
              private juce::Timer
{
public:
    using Voice = DrumVoice;
    using PendingHit = ::PendingHit;
    using RawValue = ::RawValue;

    /** A record handed from the audio thread to the message thread. */
    struct PerformanceEvent
    {
        enum Kind : int32_t { setValue = 0, recordedHit = 1, press = 2 };

        int32_t kind = 0;
        int32_t target = 0;
        int32_t step = 0;
        float value = 0.0f;
        int32_t generation = 0;
        int32_t take = 0;
        int32_t replaceSteps = 0;
    };

    /** A step's values from before the current take first changed them. */
    struct StepBackup
    {
        float on = 0.0f;
        float vel = 0.0f;
        bool saved = false;
    };

    /** Transport actions that can be learned and triggered, after the parameters and hits. */
    enum class Action { restart = 0, previousStep, nextStep, triggerStep, stop };
    static constexpr int numActions = 5;

    static constexpr int maxBars = 8;

    /** Where the humanize draws start again at every transport start and engine reset. */
    static constexpr juce::uint32 humanizeStartSeed = Transport::humanizeStartSeed;
    /** Where the step chance draws start. */
    static constexpr juce::uint32 chanceStartSeed = Transport::chanceStartSeed;
    static constexpr int numSampleFields = SampleVoices::numFields;
    static constexpr int performanceCapacity = 8192;

    static const int notes[numVoices];
    static const int displayOrder[numVoices];
    static const juce::StringArray names;
    static const juce::StringArray sampleFields;

    /** Positions in sampleFields, and in each voice's row of sample controls (SampleVoices::controls). */
    enum SampleField
    {
        sampleEnabled, sampleStart, sampleEnd, sampleFadeIn, sampleFadeOut, sampleReverse, sampleNormalize,
        sampleEnvelope, sampleFilter
    };

    /** The type of the parameter state and of every kit tree. */
    static inline const juce::Identifier kitType { "ZURE_DRUMS" };

    Radir();
    ~Radir() override;

    /** "v" + voice + "_" + suffix; the ...Text form is the same ID on the stack, for a lookup
        that needs no juce::String. */
    static juce::String id (int voice, juce::StringRef suffix);
    static ShortText idText (int voice, juce::StringRef suffix);

    /** "kit_" + field: the kit bus's own copy of an effect field. */
    static juce::String kitID (juce::StringRef field);
    static ShortText kitIDText (juce::StringRef field);

    /** A step field's ID: "v" + voice + "_s" + step + field ("on", "vel", "pitch", ...). */
    static juce::String stepID (int voice, int step, juce::StringRef field);
    static ShortText stepIDText (int voice, int step, juce::StringRef field);

    /** Every parameter of the machine, in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

    /** Where a parameter is read: its value and its default; none for an unknown ID. */
    RawValue rawValue (const juce::String& parameterID) const;
    RawValue rawValue (const juce::RangedAudioParameter& parameter) const;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    /** The editor's window is going: the processor's own timer takes its upkeep back at the full
        rate at once, so that learned controllers do not wait for its slow tick beside the editor. */
    void editorLeaving();
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Each feature declares its operations in its own section below, so that features grow
    // side by side without touching each other's lines.

    //==============================================================================
    // Performance events and takes
    void initialisePerformance();
    void flushPerformance();

    /** Puts the latest take back; message thread. */
    void undoRecording();

    /** Queues an event stamped with the current take; audio thread only. A full queue drops it,
        counts it in recordOverflows and returns false. */
    bool pushPerformance (PerformanceEvent::Kind kind, int target, int step, float value, int replaceSteps = 0) noexcept;

    //==============================================================================
    // Transport actions and step entry
    void dispatchAction (int target);
    void setStepEntry (bool on);
    bool handleKey (int character, int keyLearnTarget);

    /** Pattern length in steps from the raw "bars" and "resolution" values; any thread. */
    int patternSteps() const noexcept;

    /** Runs a cursor action of step entry (restart, previous, next, trigger step) on a pattern of
        the given length; false for any other action. Lock-free, used by both threads. */
    bool moveStepCursor (int action, int length) noexcept;

    /** A step index limited to 0 .. length - 1. */
    static int clampStep (int step, int length) noexcept;

    //==============================================================================
    // Learn targets and mappings
    /** Computer keys that play voices 0..11 until the user learns others. */
    static constexpr char defaultKeys[numVoices] = { 'A', 'S', 'F', 'G', 'H', 'L', 'J', ';', 'D', 'K', 'W', 'E' };

    /** The learn target that plays a voice, and the one that runs an action. */
    int hitTarget (int voice) const noexcept { return numParameterTargets() + voice; }
    int actionTarget (Action action) const noexcept { return numParameterTargets() + numVoices + (int) action; }

    juce::String targetID (int target) const;
    int targetIndex (const juce::String& savedID) const;
    juce::String targetName (int target) const;
    int parameterIndex (const juce::String& parameterID) const;
    void unmapTarget (int target);

    /** Removes every MIDI and key assignment and cancels a pending MIDI learn; message thread. */
    void clearMappings();

    /** Puts the twelve default drum keys back on their voices; other keys and MIDI stay. */
    void restoreDrumKeys();

    void addMappings (juce::ValueTree& state) const;
    void readMappings (const juce::ValueTree& state);

    //==============================================================================
    // Audio block and transport
    /** Copies the sound parameters for the block and restarts voices whose sound source changed. */
    void readControls() noexcept
    {
        drumVoices.readSounds (soundValues, soloValues, parameterChanges.counts (ParameterChangeCounts::sounds));
    }

    /** Another voice is soloed and this one is not: its solo is below one half (a solo of exactly
        one half neither solos nor mutes). From the block's solo reading. */
    bool silencedBySolo (int voice) const noexcept { return drumVoices.soloActive() && load (soloValues[voice]) < 0.5f; }

    //==============================================================================
    // Step sequencer
    /** Plays the hits of a pattern step; with humanize they may be scheduled a little later. */
    void sequence (int step, bool humanize) noexcept;

    /** A step's velocity with its accent, held to 1. Any thread. */
    static float stepVelocity (const RawValue* stepFields) noexcept;

    //==============================================================================
    // Live input and recording
    /** Sounds a live hit and, when armed, records it; audio thread only. */
    void liveHit (int voice, float velocity, double position, bool recordable, int barSteps, int length,
                  double swing, double samplesPerStep) noexcept;

    /** Learns and plays MIDI mappings; true when the message was used. Audio thread only. */
    bool mappedMidi (const juce::MidiMessage& message, double position, bool recordable, int barSteps,
                     int length, double swing, double samplesPerStep) noexcept;

    /** The step a hit at this position is recorded on: the nearest step of the swing grid. */
    static int nearestStep (double position, int barSteps, int length, double swing) noexcept;

    //==============================================================================
    // Voice playback and synthesis
    /** Starts a voice; audio thread only. */
    void trigger (int voice, float velocity, float pitch, float gate);

    //==============================================================================
    // Oscillators
    /** One sample of the synth oscillator at the wrapped phase (cycles, in [0, 1)) for the given
        increment per sample. wave: 0 wavetable, 1 sine, 2 triangle, 3 saw, 4 pulse; any other
        value plays the wavetable. morph is the wavetable position; a null table plays the built-in
        harmonic shape. Pure: callable from any thread, allocates nothing. */
    static float oscillator (double phase, double increment, int wave, float morph,
                             const zevividoz::CustomTable* table) noexcept
    {
        return voiceOscillators::oscillator (phase, increment, wave, morph, table);
    }

    /** The built-in harmonic shape: twelve harmonics falling as (0.87 morph)^(n-1) / n, each left
        out once it would reach 0.45 * bandScale of the sample rate. morph 0 is a pure sine. Pure. */
    static float harmonicWave (double phase, double increment, double bandScale, float morph) noexcept
    {
        return voiceOscillators::harmonicWave (phase, increment, bandScale, morph);
    }

    //==============================================================================
    // Custom wavetables
    /** Installs a voice's custom wavetable; null restores the built-in shape. Message thread. */
    void setTable (int voice, std::shared_ptr<const zevividoz::CustomTable> table);
    /** The voice's current table, null for the built-in shape. */
    std::shared_ptr<const zevividoz::CustomTable> tableSnapshot (int voice) const;
    /** The built-in shape with its shape controls at 0. */
    void resetWavetable (int voice);

    //==============================================================================
    // Sample and wavetable stores
    /** The voice's current sample, null when it has none. */
    std::shared_ptr<const DrumSample> sampleSnapshot (int voice) const;
    /** Audio thread, block start, right after the preview packet: takes the wavetable set, then
        the sample set (tableStore.held(), sampleStore.held() for the rest of the block). */
    void acquireVoiceSets() noexcept;
    /** Audio thread, block end, right after the high-quality set (also when the block throws):
        lets go of the sample set, then the wavetable set. */
    void releaseVoiceSets() noexcept;
    /** While no block runs: takes the sample set, marks every voice's sample as seen, reads the
        sample controls and trims, and lets go of the set. */
    void prepareSampleSet() noexcept;

    //==============================================================================
    // Sample playback
    /** Renders one output sample of a voice in sample mode and adds it to the sums. */
    void renderSample (int voice, const DrumSample* sample, const double* controls, float& left, float& right) noexcept;

    /** Copies the voice's sample parameters for this block and, when it has a sample, its trim. */
    void readSampleControls (int voice, const DrumSample* sample) noexcept;

    /** The voice plays its sample in this block: its block copy of "sampleEnabled" is on. */
    bool inSampleMode (int voice) const noexcept { return isOn (sampling.controls (voice)[sampleEnabled]); }

    //==============================================================================
    // Effects. The chains and the bus are the EffectChains component; these are the processor's
    // operations on them, for the voice render and the block. Audio thread only.
    /** Reads every effect parameter once and configures the voice chains and the kit bus. */
    void configureEffects (double bpm, bool reset) noexcept { effects.configure (bpm, reset); }

    /** True when the voice's left (or right) chain is at rest, so a silent voice may be skipped. */
    bool voiceEffectsIdle (int voice, bool rightChain) const noexcept { return effects.idle (voice, rightChain); }

    /** A crusher in the voice's chain or on the kit bus rounds to its steps this block. */
    bool crushAhead (int voice) const noexcept { return effects.crushAhead (voice); }

    /** What a skipped voice still owes its effects: a zero into the left chain, whose level
        follower keeps moving. */
    void feedIdleVoiceEffects (int voice) noexcept { effects.feedSilence (voice); }

    /** One sample of a voice through its effects, in place: stereo in sample mode, otherwise as
        the voice's chain asks (EffectChains::processVoice). */
    void processVoiceEffects (int voice, float& left, float& right) noexcept
    {
        effects.processVoice (voice, inSampleMode (voice), left, right);
    }

    /** One output sample of the summed kit through the kit effect bus, in place. */
    void processKitEffects (float& left, float& right) noexcept { effects.kitBus().process (left, right); }

    /** The voice's effect units as one chain. */
    VoiceEffectChain voiceChain (int voice) noexcept { return effects.chain (voice); }

    //==============================================================================
    // LFO modulation
    /** Retargets the voice's smoothed controls from its sound snapshot; reset snaps them. */
    void targetControls (int voice, bool reset) noexcept { drumVoices.targetControls (voice, silencedBySolo (voice), reset); }

    //==============================================================================
    // Kit tree and host state
    /** The live kit as a new tree: every parameter, "formatVersion" 12, the kit's name, and the
        voices' wavetables and samples. Never called on the audio thread. */
    juce::ValueTree kitTree();

    /** kitTree in two parts, for work that builds the whole tree elsewhere: the parameters and the
        kit's name (cheap), and the voices' tables and samples as the immutable objects they are
        (whose encoding into the tree is the costly part). Message thread. */
    juce::ValueTree kitParameterTree();
    KitVoiceContent voiceContent() const;

    /** Makes a kit the live state, migrating an older format: its root properties, the values
        of the parameters it names (or that its version did not know yet), its wavetables and
        samples. The tree itself is left as it is. A tree of another type is ignored. */
    void applyKit (const juce::ValueTree& kit);

    /** Replaces the kit by the empty INIT kit: no pattern, every other parameter at its default,
        no wavetables, no samples. */
    void loadInit();

    //==============================================================================
    // Factory presets
    /** Builds factory preset 0..47 by writing parameters; other indices are ignored. With the pattern it
        also replaces steps, bars, resolution and swing; with the preset tempo it sets "bpm". */
    void loadFactoryPreset (int index, bool withPattern, bool usePresetTempo);

    //==============================================================================
    // Sound kits and kick and sub presets
    /** Turns all twelve voices into one drum-model family: 0 "Original" .. 4, clamped. */
    void loadSoundKit (int kit);
    /** Puts kick sound `preset` on voice 0 or 10; anything else is ignored. */
    void loadKickPreset (int voice, int preset);
    /** Puts sub-kick sound `preset` on voice 11, keeping its level, pan and mute. */
    void loadSubPreset (int preset);

    /** Names of the kick and sub-kick sounds, in menu order. */
    static const juce::StringArray kickPresets;
    static const juce::StringArray subPresets;

    //==============================================================================
    // Voice sample and wavetable slots
    /** Imports a WAV as the voice's wavetable and switches the voice to it; false with a reason. */
    bool import (int voice, const juce::File& wav, int frameSize, juce::String& error);
    /** Imports an audio file as the voice's sample, with its edits reset; false with a reason. */
    bool importSample (int voice, const juce::File& file, juce::String& error);
    /** Makes a sample decoded elsewhere the voice's sample as an import does: edits reset, sample
        source on. Message thread. */
    void installSample (int voice, std::shared_ptr<const DrumSample> sample);
    /** Installs a ready sample, or none, and tells the host its state changed. */
    void setSample (int voice, std::shared_ptr<const DrumSample> sample);
    /** The voice's trim, fades and sample switches back to their defaults. */
    void resetSampleEdits (int voice);

    //==============================================================================
    // User presets
    /** Keeps the User presets in the shared folder from now on instead of in the host state. */
    void enableSharedUserPresets (const juce::File& folder);
    /** Brings banks up to date with the folder (at most every 750 ms unless forced) and copies the
        older presets of a restored state into it; false with the reason in libraryStatus. */
    bool refreshUserPresets (bool force);
    /** Stores the current kit under the name in slot 0..98, or the lowest free slot for -1; the slot
        written, or -1 (with the reason in libraryStatus unless the slot argument was out of range). */
    int saveUserPreset (int slot, juce::String name);
    /** Applies the slot's kit, keeping "run"; false for a free slot or with the reason in libraryStatus. */
    bool loadBank (int slot);
    /** Empties the slot and keeps its kit for one undo; false for a free slot or with the reason. */
    bool deleteBank (int slot);
    /** Puts the last deleted kit back into its slot while that is free; the slot, or -1. */
    int undoBankDeletion();

    //==============================================================================
    // Portable preset files and soundbanks. A file from outside is read and checked completely
    // before anything reaches the User slots; an export replaces its target only with a file
    // that was written whole. Elsewhere in the tree, pages of the editor (createEditor) still
    // hold marked stand-ins.

    /** How an export treats an existing file that the user did not choose. The save dialog asks
        about the file chosen; the export puts its extension on that name, and a file of the
        name with the extension is not the one the dialog asked about. */
    enum class ReplaceOther { refuse, replace };

    /** The file an export writes for the chosen file: the chosen file with the extension. */
    static juce::File exportTarget (const juce::File& chosen, const char* extension);

    /** True when exporting to the chosen file would replace an existing file other than it. The
        caller asks the user and, when they agree, exports with ReplaceOther::replace; without
        that the export refuses. */
    static bool exportReplacesOther (const juce::File& chosen, const char* extension);

    /** What an export that refused to replace another file says about it. */
    static juce::String replaceQuestion (const juce::File& target);

    /** Adds the ".radizeved" preset in the file to the lowest free User slot; the slot, or -1 with
        one sentence in error. The current kit is not touched. */
    int importUserPreset (const juce::File& file, juce::String& error);
    /** Writes the slot's kit as a ".radizeved" preset for the chosen file, verified by reading it
        back before it replaces anything; false with one sentence in error. */
    bool exportUserPreset (int slot, const juce::File& chosen, juce::String& error,
                           ReplaceOther replaceOther = ReplaceOther::refuse);
    /** Adds every preset of the ".zodiruri" soundbank to free User slots, all or none; the number
        added, with firstSlot the slot of the bank's first preset, or 0 with firstSlot -1 and one
        sentence in error. */
    int importUserSoundbank (const juce::File& bank, juce::String& error, int& firstSlot);
    /** Writes every used User slot into one ".zodiruri" soundbank for the chosen file; count is
        the number of presets written, or 0 with one sentence in error. */
    bool exportUserSoundbank (const juce::File& chosen, juce::String& error, int& count,
                              ReplaceOther replaceOther = ReplaceOther::refuse);

    /** Inflates one preset file's tree with the checked reader, counting its unpacked bytes into
        unpackedTotal (0 before the first preset of an operation); invalid with error set when the
        bytes are damaged or over the limits. The root's type is not checked. */
    static juce::ValueTree readPortableKit (juce::InputStream& in, juce::String& error, juce::uint64& unpackedTotal);
    /** True when the tree is a complete kit of this processor: known, finite, in-range and unique
        parameters, sound embedded samples and wavetables, nothing else. */
    bool validatePortablePreset (const juce::ValueTree& kit, juce::String& error) const;
    /** Gives an imported kit its factory sample names and its name (or the fallback), and switches
        off playing, recording, host sync and the click. */
    static void prepareImportedKit (juce::ValueTree& kit, const juce::String& fallbackName);
    /** Writes the kit (with its factory sample names) as a new preset file; false with error set.
        reusable: bytes the kit was just read from, offered to compressedTree::write. */
    static bool writePortableKit (const juce::ValueTree& kit, const juce::File& file, juce::String& error,
                                  const AtomicFileWrite::Faults& faults = {}, const juce::MemoryBlock* reusable = nullptr);
    /** False, with a sentence giving its size (and the name, when given), for a kit whose binary
        tree, with its factory sample names, exceeds one preset's limit. Whatever is saved as a User
        preset passes it, so that it can always be exported. */
    static bool checkPortableSize (const juce::ValueTree& kit, juce::String& error, const juce::String& presetName = {});
    /** The length of the kit's binary tree, counted without storing it. */
    static juce::uint64 portablePresetBytes (const juce::ValueTree& kit);

    /** A private temporary folder for the files of one soundbank export, deleted with
        everything in it when the operation ends. */
    struct BankStaging
    {
        BankStaging();
        ~BankStaging();

        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (BankStaging)
    };

    //==============================================================================
    // Background forms of the User preset file operations, for the editor: the operation's file
    // work runs on presetFileJobs while the message thread goes on; the outcome arrives in
    // presetFileOutcome once finishPresetFileJob has taken the finished job. Each start takes what
    // it needs from the shared trees at once and returns false, doing nothing, while an earlier
    // operation is unfinished (presetFileBusy says so).

    /** What a background preset file operation came to. */
    struct PresetFileOutcome
    {
        enum class Operation { save, import, exportPreset, exportBank };

        PresetFileOutcome (Operation operationDone = Operation::save, bool success = false, int slotUsed = -1, int presets = 0,
                           juce::String savedName = {}, juce::String failure = {})
            : operation (operationDone), succeeded (success), slot (slotUsed), count (presets), name (std::move (savedName)),
              error (std::move (failure))
        {
        }

        Operation operation = Operation::save;
        bool succeeded = false;
        /** The slot saved into, or the first slot imported into; -1 on failure. */
        int slot = -1;
        /** The number of presets imported or exported. */
        int count = 0;
        /** The name a preset was saved under. */
        juce::String name;
        /** One sentence on failure. */
        juce::String error;
    };

    /** What a start refused for an unfinished operation would say. */
    static const juce::String presetFileBusy;

    /** saveUserPreset in the background: the kit as it is now, under the name. */
    bool startSavingUserPreset (int slot, juce::String name);
    /** importUserPreset or, for a ".zodiruri" file, importUserSoundbank in the background. */
    bool startImportingUserPresets (const juce::File& file);
    /** exportUserPreset in the background. */
    bool startExportingUserPreset (int slot, const juce::File& chosen, ReplaceOther replaceOther = ReplaceOther::refuse);
    /** exportUserSoundbank in the background. */
    bool startExportingUserSoundbank (const juce::File& chosen, ReplaceOther replaceOther = ReplaceOther::refuse);

    /** Message thread: hands the results of a finished operation to the shared trees and puts its
        outcome into presetFileOutcome. The processor's timer calls it, so an operation also ends
        while no editor is open; the preset page calls it to report promptly. */
    void finishPresetFileJob() { presetFileJobs.finish(); }

    //==============================================================================
    // Members, grouped by the thread that owns them. Declaration order matters only where a
    // comment says so; members are otherwise independent of each other's construction.

    //==============================================================================
    // Who owns the value trees. The parameter tree's state (`parameters.state`), the User preset
    // trees (`banks`, `deletedBank`, `legacyPresets`) and every tree that the editor keeps belong to
    // the message thread: its timers (the parameter tree's flush, the performance drain, the
    // editor's refresh) read and write them. A host may call the constructor, the destructor and
    // the state functions from a thread of its own; those entries take messageThreadHold (or a
    // MessageThreadHold of their own) first, so that they run while the message thread waits
    // between two messages. The audio thread never touches a tree: it reads the raw values below.
    // Declared first, so that the hold taken by the destructor lasts until the last member is gone.
    MessageThreadHold messageThreadHold;

    //==============================================================================
    // Set up by the constructor, then only read, on any thread: the parameter tree (the
    // constructor builds everything below from it) and the cached pointers to its raw values.
    juce::AudioProcessorValueTreeState parameters;

    RawValue runValue, syncValue, bpmValue, swingValue, masterValue, delayValue, feedbackValue, barsValue,
             resolutionValue;

    /** Step pointers in the order on, prob, vel, pitch, gate, accent. */
    enum StepValue { stepOn, stepProb, stepVel, stepPitch, stepGate, stepAccent };
    RawValue stepValues[numVoices][maxSteps][numStepFields] {};
    RawValue soundValues[numVoices][numSoundFields] {};
    RawValue soloValues[numVoices] {};
    RawValue modulationValues[numVoices][VoiceModulation::numLfos * VoiceModulation::numFields] {};
    RawValue sampleValues[numVoices][numSampleFields] {};
    RawValue hqValues[numVoices] {};

    RawValue effectValues[numVoices][VoiceEffects::numSpecs] {};
    RawValue extendedEffectValues[numVoices + 1][ExtendedDrumEffects::numSpecs] {}; // the last row is the kit's
    RawValue kitEffectValues[VoiceEffects::numSpecs] {};
    RawValue kitSaturationValue, kitDriveValue, kitTrimValue, kitBypassValue, kitHighpassValue, kitLowpassValue,
             kitWidthValue, kitTremoloValue, kitTremoloRateValue;

    RawValue countInValue, metronomeValue, clickLevelValue;
    RawValue humanizeValue, humanizeTimeValue, humanizeVelocityValue;
    RawValue recordValue;

    /** Every parameter a controller or key can learn, in host order. */
    std::vector<juce::RangedAudioParameter*> learnParameters;

    /** Message thread: brings the state's children up to date with what changed, in place of the
        framework's walk over every parameter; the processor's timer calls it. */
    ParameterTreeFlush parameterTreeFlush { parameters };

    /** Raised on any thread as the parameters that the audio thread reads every block change; the
        audio thread reads their values only after its row's count moved. After the tree, so that
        the watch ends before the tree goes. */
    ParameterChangeCounts parameterChanges { parameters };

    //==============================================================================
    // Message thread. stateLock serialises whole-kit and whole-pattern changes, host state, the
    // User presets, installing a table or sample, and the performance drain.
    bool freshStandaloneStart = false;
    juce::CriticalSection stateLock;

    std::array<juce::ValueTree, UserPresetLibrary::numSlots> banks;
    juce::ValueTree deletedBank;
    int deletedBankSlot = -1;
    std::unique_ptr<UserPresetLibrary> library;
    juce::String libraryStatus;
    std::vector<juce::ValueTree> legacyPresets;
    juce::uint32 lastLibraryRefresh = 0;
    /** The millisecond counter that throttles refreshes; tests put a clock of their own here. */
    std::function<juce::uint32()> libraryClock { [] { return juce::Time::getMillisecondCounter(); } };
    /** Failures that tests inject into the files that exports and imports write; empty in the program. */
    AtomicFileWrite::Faults portableFaults;

    /** The background preset file operation: what it does, for the page to show while it runs
        ("Saving Groove to User"), and the outcome of the last one, until the page takes it. */
    juce::String presetFileActivity;
    std::optional<PresetFileOutcome> presetFileOutcome;
    /** Last of the members a job reads (the parameters, the faults above): its thread goes first. */
    PresetFileJobs presetFileJobs;

    /** The take being backed up, its pattern generation and each step's values before it. */
    int lastTakeId = 0;
    int backupGeneration = 0;
    StepBackup takeBackup[numVoices][maxSteps] {};

    //==============================================================================
    // Any thread: atomics and lock-free hand-overs between the audio thread, the message thread,
    // the editor and the worker threads.
    std::atomic<int> editorWidth { 0 }, editorHeight { 0 };

    // Requests to the audio thread, each taken once by the next block.
    std::array<std::atomic<int>, numVoices> auditionTriggers {};
    std::atomic<int> stepCommand { 0 };
    std::atomic<bool> triggerStepRequest { false };
    std::atomic<bool> transportReset { false };
    std::atomic<bool> kitReset { false };
    std::atomic<int> editAudition { -1 };
    std::atomic<int> hearStep { -1 };
    ZurePianoEvents pianoEvents;

    // What the audio thread reports.
    std::array<std::atomic<int>, numVoices> hitCounters {};
    std::atomic<int> currentStep { -1 };
    std::atomic<int> clockSource { 0 };
    std::atomic<int> transportStep { 0 };
    std::atomic<float> hostBpm { 120.0f };
    std::atomic<bool> playing { false };
    std::atomic<bool> practiceClick { false };
    std::atomic<int> countInBeats { 0 };
    std::array<std::atomic<bool>, numVoices> hqReady {};

    // The voices' tables and samples, published by the message thread and taken per block; the
    // preview with its loader thread. sampleStore comes before the quality worker, whose thread
    // reads it until the worker is destroyed.
    TableStore tableStore;
    SamplePreview preview;
    SampleStore sampleStore;
    SampleQualityWorker qualityWorker { sampleStore };

    // Learn, recording and step entry, shared by the audio thread and the message thread.
    std::array<std::atomic<int>, 4096> midiMap {};
    std::array<std::atomic<int>, 128> keyMap {};
    std::atomic<int> learnTarget { -1 }, learnedTarget { -1 };
    std::atomic<int> recordedHits { 0 }, recordOverflows { 0 };
    std::atomic<int> midiEventCount { 0 }, lastMidiEvent { 0 };
    std::atomic<int> lastKey { 0 };
    std::atomic<bool> takeUndoAvailable { false };
    std::atomic<int> patternGeneration { 1 };
    std::atomic<bool> padsOpen { false }, overdub { true };
    std::atomic<bool> stepEntry { false }, autoAdvance { false }, stepEntryChanged { false };
    std::atomic<int> stepCursor { 0 };

    /** Performance events from the audio thread (writer) to the message thread (reader). */
    juce::AbstractFifo performanceFifo { performanceCapacity };
    PerformanceEvent performanceEvents[performanceCapacity] {};

    //==============================================================================
    // Audio thread only: written and read by processBlock, and by prepareToPlay while no block runs.

    // Sample playback
    bool previewMayPlay = true; // the audition was not silent at the block's start

    // Transport: the clock, steps, humanize, the click's beats and live recording are the
    // components `transport` and `recording` below; the sample rate stays here, as the voices
    // read it too.
    double sampleRate = 48000.0;

    //==============================================================================
    // The engine's components, for tests to look into; audio thread only.
    const MasterStage& masterStage() const noexcept { return master; }
    const KitVoices& kitVoices() const noexcept { return drumVoices; }
    Transport& transportState() noexcept { return transport; }
    LiveRecording& liveRecording() noexcept { return recording; }
    SampleVoices& sampleVoices() noexcept { return sampling; }
    EffectChains& effectChains() noexcept { return effects; }
    const KitEffects& kitEffectBus() const noexcept { return effects.kitBus(); }
    const VoiceEffects& voiceEffectsOf (int voice) const noexcept { return effects.voiceEffects (voice); }
    const ExtendedDrumEffects& extendedEffectsOf (int voice) const noexcept { return effects.styledEffects (voice); }

private:
    //==============================================================================
    // Audio thread only: the engine's components. prepareToPlay prepares each while no block runs;
    // processBlock runs them and resets them with the engine.
    MasterStage master;
    KitVoices drumVoices;
    SampleVoices sampling;
    Transport transport;
    LiveRecording recording;
    // The voices' effect chains and the kit bus; they read their parameters from the raw values above.
    EffectChains effects { { effectValues, extendedEffectValues, &kitEffectValues, &kitHighpassValue, &kitLowpassValue,
                             &kitSaturationValue, &kitDriveValue, &kitWidthValue, &kitTremoloValue,
                             &kitTremoloRateValue, &kitTrimValue, &kitBypassValue,
                             parameterChanges.counts (ParameterChangeCounts::effects) } };

    void timerCallback() override;

    //==============================================================================
    // Private helpers of each feature.

    // Performance events and takes (private)
    void applyPerformanceEvent (const PerformanceEvent& event);
    void recordHit (const PerformanceEvent& event);
    void startTakeBackup (const PerformanceEvent& event);

    // Transport actions and step entry (private)

    // Learn targets and mappings (private)
    int numParameterTargets() const noexcept { return (int) learnParameters.size(); }

    /** Flips a learned parameter between off and on inside one change gesture; message thread. */
    void toggleParameterTarget (int target);

    // Audio block and transport (private)
    using BlockVoice = ::BlockVoice;
    using BlockTransport = ::BlockTransport;
    bool followRecordArming() noexcept;
    void prepareBlockVoices (BlockVoice* blockVoices) noexcept;
    BlockTransport readTransport (int numSamples, bool recordArmed) noexcept;
    void followPatternChanges (const BlockTransport&) noexcept;
    void followHumanizeAndHost (const BlockTransport&) noexcept;
    void applyRunState (BlockTransport&) noexcept;
    void clampStepCursor (int length) noexcept;
    void takeStepCommand (const BlockTransport&) noexcept;
    void startTransport (const BlockTransport&) noexcept;
    void takeLiveRequests (const BlockTransport&) noexcept;
    void setMasterTargets (double tempo) noexcept;
    void renderSamples (juce::AudioBuffer<float>&, const juce::MidiBuffer&, const BlockTransport&,
                        BlockVoice* blockVoices) noexcept;
    void advanceTransport (const BlockTransport&, double position) noexcept;
    /** How many samples from one at `position` the transport surely meets no new beat or step,
        at least 1 and at most atMost. */
    int samplesBeforeTransportMoves (const BlockTransport&, double position, int atMost) const noexcept;
    /** Renders the voices and the master stage over samples in which no control acts. */
    void renderSpan (BlockVoice* blockVoices, float* outLeft, float* outRight, int numSamples, float clickLevel) noexcept;
    /** The master stage over the summed voices, into the output (outRight null for mono); the mix
        is the master delay's to overwrite. */
    void renderMasterSpan (float* mixLeft, float* mixRight, int numSamples, float clickLevel,
                           float* outLeft, float* outRight) noexcept;
    void handleMidi (const juce::MidiMessage& message, double position, const BlockTransport&) noexcept;
    void fadeOutAllVoices() noexcept { drumVoices.fadeOutAll(); }
    void resetEngine() noexcept;
    /** The voice's last output was zero and nothing will start it in this sample by itself. */
    bool voiceIsSilent (int voice, const BlockVoice& block) const noexcept;
    /** Nothing sounds and nothing can start in this block: it only needs zeros. */
    bool blockIsSilent (const juce::MidiBuffer&, const BlockTransport&, const BlockVoice* blockVoices) const noexcept;
    /** Moves what keeps time through silence (LFOs, the tremolo, the delay's place, the clock). */
    void skipSilentBlock (int numSamples) noexcept;

    // Step sequencer (private)
    void firePendingHits() noexcept;
    bool guardedAt (int voice, int step) const noexcept;

    // Live input and recording (private)
    void captureStepHit (int voice, float velocity, int length) noexcept;

    // Voice playback and synthesis (private)
    void renderVoice (int voice, const BlockVoice& block, float& left, float& right) noexcept;
    /** One voice over samples in which no control acts, added into the mix. */
    void renderVoiceSpan (int voice, BlockVoice& block, float* mixLeft, float* mixRight, int numSamples) noexcept;
    /** renderVoiceSpan for a synthesised voice whose chain is not idle and spans stereo
        (VoiceEffectChain::spansStereo): the voice first, then its chain over the samples. */
    void renderStyledVoiceSpan (int voice, const BlockVoice& block, float* mixLeft, float* mixRight, int numSamples) noexcept;
    /** The part of a span while a resting voice without a crusher ahead still sounds, its drive over
        the run at once; returns how many samples it rendered. */
    int renderSoundingRun (int voice, const BlockVoice& block, const double* controls, const VoiceMixGains& gains,
                           float* mixLeft, float* mixRight, int numSamples) noexcept;

    // Custom wavetables (private)

    // Sample and wavetable stores (private)
    void acquirePreviewPacket() noexcept;
    void acquireSoundSets() noexcept;
    void releaseSoundSources() noexcept;

    // Sample playback (private)
    void prepareBlockSamples (BlockVoice* blockVoices) noexcept;
    /** Tells the quality worker what each voice plays and wants, and picks the caches that match
        the voices' samples and regions for this block. */
    void exchangeHighQuality (const BlockVoice* blockVoices) noexcept;
    /** Takes the voice's cache from the held set when it matches its sample and region. */
    void pickHighQualityCache (int voice, const DrumSample* sample) noexcept;
    void addPreview (float& left, float& right) noexcept
    {
        if (previewMayPlay)
            mixPreview (left, right);
    }
    void mixPreview (float& left, float& right) noexcept;
    void stopPreview() noexcept;

    // Effects (private)

    // LFO modulation (private)
    void configureModulation (double bpm, bool reset) noexcept
    {
        drumVoices.configureModulation (modulationValues, parameterChanges.counts (ParameterChangeCounts::modulation), bpm, reset);
    }

    // Kit tree and host state (private)
    /** Forgets takes and step entry and makes queued events stale, as every new kit does. */
    void startFreshKit();
    /** applyKit with the kit's voice content and parameter values read already. */
    void applyKit (const juce::ValueTree& kit, KitVoiceContent content, const std::vector<float>& values);
    /** Appends the "Bank" children of the User presets that the host state carries. */
    void appendStatePresets (juce::ValueTree& state) const;
    /** Takes the User presets of a restored state's "Bank" children. */
    void readStatePresets (const juce::ValueTree& state);

    // Factory presets (private)
    /** Leaves every voice without a custom wavetable and without a sample. */
    void publishEmptyVoiceContent();

    // Sound kits and kick and sub presets (private)

    // Voice sample and wavetable slots (private)

    // Portable preset files and soundbanks (private)
    /** An imported kit as it goes into a slot: every parameter it leaves out at its default, then
        prepareImportedKit. */
    void completeImportedKit (juce::ValueTree& kit, const juce::String& fallbackName) const;
    /** Puts a soundbank's presets, staged in the library's folder, into free slots in order, all
        or none, under the state lock; they are used up whatever the outcome. The number added and
        the first slot, or 0 with error set. */
    int storeStagedBank (std::vector<UserPresetLibrary::StagedPreset>& staged, juce::String& error, int& firstSlot);
    /** Reads, checks and completes the kit of a preset file to import; invalid with error set. Any thread. */
    juce::ValueTree readImportedPreset (const juce::File& file, juce::String& error, const progressStreams::Report& report) const;
    /** Local mode: an imported kit into the lowest free slot; the slot, or -1 with error set. */
    int storeLocalImport (const juce::ValueTree& kit, juce::String& error);
    /** Reads and checks every preset of a soundbank in order, handing each completed kit to keep
        with the name its index gives, and with a preset file of the completed kit made from the
        bank's own bytes (as they are, or spliced where completing changed them; null when they
        were too large to keep), for the writer that stages it to reuse; false with error set at
        the first refusal (of keep too). Any thread. */
    bool readSoundbank (const juce::File& bank, juce::String& error, const progressStreams::Report& report,
                        const std::function<bool (const juce::ValueTree& kit, std::shared_ptr<const juce::MemoryBlock> stored,
                                                  juce::String& error)>& keep) const;
    /** Local mode: a bank's kits into the free slots in order, all or none; the number stored with
        firstSlot the first slot, or 0 with error set. */
    int storeLocalBank (const std::vector<juce::ValueTree>& kits, const std::vector<SlotFileBytes::Bytes>& fileBytes,
                        juce::String& error, int& firstSlot);
    /** Local mode: the kits as a soundbank for the chosen file, each written from the bytes offered
        for it when they hold exactly it, else compressed, and checked as an import checks it;
        written gets the bytes each kit went in as. False with error set. Any thread. */
    bool exportLocalPresets (const std::vector<juce::ValueTree>& kits, const std::vector<SlotFileBytes::Bytes>& offered,
                             std::vector<SlotFileBytes::Bytes>& written, const juce::File& chosen, ReplaceOther replaceOther,
                             juce::String& error, const progressStreams::Report& report) const;
    /** Shared mode: the staged copies of the library's files as a soundbank for the chosen file,
        each read and checked as an import reads it and put in as it is unless its factory sample
        names change it; false with error set. Any thread. */
    bool exportStagedPresets (const UserPresetLibrary::PresetFiles& staged, const juce::File& chosen, ReplaceOther replaceOther,
                              juce::String& error, const progressStreams::Report& report) const;
    bool startImportingUserPreset (const juce::File& file);
    bool startImportingUserSoundbank (const juce::File& bank);
    /** exportUserPreset from the kit on: the file written, verified and put in place; false with error set. Any thread. */
    bool writeExportedPreset (juce::ValueTree kit, const juce::File& chosen, ReplaceOther replaceOther, juce::String& error,
                              const progressStreams::Report& report) const;
    /** Writes the soundbank for the chosen file: writePresets puts the presets into the archive in
        the order of entries (each an entry's file name and its preset's name), as they are ready,
        or fails with error set; then the index goes in. The archive replaces the target only when
        whole and opened by an import's checks. False with error set. Any thread. */
    bool packSoundbank (const std::vector<std::pair<juce::String, juce::String>>& entries,
                        const std::function<bool (StoredZipWriter& archive, juce::String& error)>& writePresets,
                        const juce::File& chosen, ReplaceOther replaceOther, juce::String& error) const;
    /** Local mode: the preset file bytes kept for the slots' kits. */
    SlotFileBytes slotFileBytes;

    // User presets (private)
    /** A save's name: trimmed and cut to the longest name, or the kit's own name when that leaves nothing. */
    static juce::String savedPresetName (const juce::ValueTree& kit, juce::String name);
    /** What follows every save into a slot: the live kit takes the name, an undo copy of that slot
        goes, the host hears of the changed list. The caller holds stateLock. */
    void presetSaved (int slot, const juce::String& name);
    /** Local mode: stores a saved kit in the slot, or in the lowest free one for -1 (the slot used
        comes back); false with the reason in libraryStatus when none is free. */
    bool storeLocalPreset (int& slot, const juce::ValueTree& kit);
    /** Starts the work of a preset file operation, described for the page as activity; a failure
        to start leaves everything as it was. */
    bool startPresetFileJob (const juce::String& activity, PresetFileJobs::Work work);
    /** After a file operation's copy of the library worked on the folder: its cache becomes the
        library's, mirrored with the operation's result. */
    void adoptLibraryWork (const UserPresetLibrary& worked, const juce::Result& result);
    /** After a library call: the library's stubs into banks, its failure (or nothing) into libraryStatus. */
    void mirrorLibrary (const juce::Result& result);
    /** The library's stubs into banks. */
    void copyLibraryStubs();
    void forgetDeletedBank();
    /** The free slots of banks, ascending. */
    std::vector<int> freeBanks() const;
    /** Tells the host that the slot list, which its state carries, changed. */
    void userPresetsChanged();

    //==============================================================================
    // Frame

    void cacheParameterPointers (const ParameterIndex&);
    void cacheLateParameterPointers (const ParameterIndex&);
    RawValue rawValue (const ParameterIndex&, std::string_view parameterID) const;
    /** The raw value of a parameter the audio thread reads every block, watched from now on by the
        group's change count for the row. */
    RawValue watchedRawValue (const ParameterIndex&, ParameterChangeCounts::Group, int row, const ShortText& parameterID);
    void emptyDefaultPattern();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Radir)
};
