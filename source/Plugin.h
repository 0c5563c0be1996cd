#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "content/UserPresetLibrary.h"
#include "engine/DrumSample.h"
#include "engine/DrumVoice.h"
#include "engine/ExtendedDrumEffects.h"
#include "engine/HighQualitySample.h"
#include "engine/KitEffects.h"
#include "engine/LinearRamp.h"
#include "engine/PendingHit.h"
#include "engine/SamplePreview.h"
#include "engine/SampleQualityWorker.h"
#include "engine/SampleStore.h"
#include "engine/TableStore.h"
#include "engine/VoiceEffects.h"
#include "engine/VoiceModulation.h"
#include "engine/ZurePianoEvents.h"
#include "processor/ParameterVocabulary.h"

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

/** The drum machine's audio processor: parameters, sound engine, hand-offs between threads. */
class Radir : public juce::AudioProcessor,
              private juce::Timer
{
public:
    using Voice = DrumVoice;
    using PendingHit = ::PendingHit;
    using RawValue = std::atomic<float>*;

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
    static constexpr int numSampleFields = 9;
    static constexpr int performanceCapacity = 8192;

    static const int notes[numVoices];
    static const int displayOrder[numVoices];
    static const juce::StringArray names;
    static const juce::StringArray sampleFields;

    Radir();
    ~Radir() override;

    /** "v" + voice + "_" + suffix. */
    static juce::String id (int voice, const juce::String& suffix);

    /** Every parameter of the machine, in host order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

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

    //==============================================================================
    // Transport actions and step entry

    //==============================================================================
    // Learn targets and mappings

    //==============================================================================
    // Audio block and transport

    //==============================================================================
    // Step sequencer

    //==============================================================================
    // Live input and recording

    //==============================================================================
    // Voice playback and synthesis
    /** Starts a voice; audio thread only. */
    void trigger (int voice, float velocity, float pitch, float gate);

    //==============================================================================
    // Oscillators

    //==============================================================================
    // Custom wavetables

    //==============================================================================
    // Sample and wavetable stores

    //==============================================================================
    // Sample playback

    //==============================================================================
    // Effects
    /** Reads every effect parameter once and configures the voice chains and the kit bus. */
    void configureEffects (double bpm, bool reset) noexcept;

    /** Sizes every effect object for sampleRate, then configures them with reset at the "bpm"
        parameter's tempo. Allocates; from prepareToPlay only. */
    void prepareEffects();

    /** The engine reset of every voice chain, extended chain and the kit bus; no allocation. */
    void clearEffects() noexcept;

    /** True when the voice's left (or right) chain is at rest, so a silent voice may be skipped. */
    bool voiceEffectsIdle (int voice, bool rightChain) const noexcept;

    /** What a skipped voice still owes its effects: a zero into the left chain, whose level
        follower keeps moving. */
    void feedIdleVoiceEffects (int voice) noexcept;

    /** One sample of a voice through its effects, in place. A voice in sample mode always runs
        stereo through its extended chain; a synthesised voice (called with left = right) only
        while a style or a style crossfade asks for it, and otherwise mono through its left chain. */
    void processVoiceEffects (int voice, float& left, float& right) noexcept;

    /** One output sample of the summed kit through the kit effect bus, in place. */
    void processKitEffects (float& left, float& right) noexcept;

    //==============================================================================
    // LFO modulation

    //==============================================================================
    // Kit tree and host state

    //==============================================================================
    // Factory presets

    //==============================================================================
    // Sound kits and kick and sub presets

    //==============================================================================
    // Voice sample and wavetable slots

    //==============================================================================
    // User presets
    void enableSharedUserPresets (const juce::File& folder);
    bool refreshUserPresets (bool force);

    //==============================================================================
    // Members, in construction order

    //==============================================================================
    juce::AudioProcessorValueTreeState parameters;

    std::atomic<int> editorWidth { 0 }, editorHeight { 0 };
    bool freshStandaloneStart = false;

    std::array<Voice, numVoices> voices {};
    std::array<std::atomic<int>, numVoices> auditionTriggers {};
    std::array<std::atomic<int>, numVoices> hitCounters {};

    TableStore tableStore;
    SamplePreview preview;
    juce::CriticalSection stateLock;

    std::array<juce::ValueTree, 99> banks;
    juce::ValueTree deletedBank;
    int deletedBankSlot = -1;
    std::unique_ptr<UserPresetLibrary> library;
    juce::String libraryStatus;
    std::vector<juce::ValueTree> legacyPresets;
    juce::uint32 lastLibraryRefresh = 0;

    std::array<VoiceModulation, numVoices> modulation {};
    RawValue modulationValues[numVoices][VoiceModulation::numLfos * VoiceModulation::numFields] {};

    /** Step pointers in the order on, prob, vel, pitch, gate, accent. */
    enum StepValue { stepOn, stepProb, stepVel, stepPitch, stepGate, stepAccent };
    RawValue stepValues[numVoices][maxSteps][numStepFields] {};
    RawValue soundValues[numVoices][numSoundFields] {};

    std::atomic<int> currentStep { -1 };
    std::atomic<int> clockSource { 0 };
    std::atomic<int> transportStep { 0 };
    std::atomic<int> stepCommand { 0 };
    std::atomic<bool> triggerStepRequest { false };
    std::atomic<float> hostBpm { 120.0f };
    ZurePianoEvents pianoEvents;
    std::atomic<bool> transportReset { false };
    std::atomic<bool> kitReset { false };

    RawValue runValue = nullptr, syncValue = nullptr, bpmValue = nullptr, swingValue = nullptr,
             masterValue = nullptr, delayValue = nullptr, feedbackValue = nullptr,
             barsValue = nullptr, resolutionValue = nullptr;

    double sampleRate = 48000.0;
    double clockPosition = 0.0, clockCompensation = 0.0;
    juce::int64 lastStepIndex = -1;
    int stepsPerBar = 16, patternLength = 16;
    int lastClockSource = 0;
    bool wasRunning = false;
    std::vector<float> delayLeft, delayRight;
    juce::uint64 delayWrite = 0, delayFill = 0;
    int declickSamples = 96;
    int outputFadeRemaining = 0;
    bool outputFadePending = false;
    float lastOutput[2] {}, outputFadeFrom[2] {};
    LinearRamp<float> masterGain, delaySend, delayFeedback;
    LinearRamp<double> delayTime;
    juce::uint64 seenTableGeneration[numVoices] {};
    float soundSnapshot[numVoices][numSoundFields] {};

    std::array<VoiceEffects, numVoices> voiceEffects {};
    std::array<ExtendedDrumEffects, numVoices> extendedEffects {};
    RawValue extendedEffectValues[numVoices + 1][ExtendedDrumEffects::numSpecs] {};
    KitEffects kitEffects;
    RawValue kitEffectValues[VoiceEffects::numSpecs] {};
    RawValue kitSaturationValue = nullptr, kitDriveValue = nullptr, kitTrimValue = nullptr,
             kitBypassValue = nullptr, kitHighpassValue = nullptr, kitLowpassValue = nullptr,
             kitWidthValue = nullptr, kitTremoloValue = nullptr, kitTremoloRateValue = nullptr;
    RawValue soloValues[numVoices] {};
    bool soloActive = false;
    RawValue countInValue = nullptr, metronomeValue = nullptr, clickLevelValue = nullptr;
    std::atomic<bool> practiceClick { false };
    double practicePosition = 0.0;
    juce::int64 practiceBeat = std::numeric_limits<juce::int64>::min();
    std::atomic<int> editAudition { -1 };
    PendingHit pendingHits[numVoices] {};
    juce::int64 nextPendingDue = std::numeric_limits<juce::int64>::max();
    juce::uint32 humanizeSeed = 0x68756d61;
    bool humanizeOn = false;
    double humanizeMaxDelay = 0.0;
    float humanizeVelocity = 0.0f;
    RawValue humanizeValue = nullptr, humanizeTimeValue = nullptr, humanizeVelocityValue = nullptr;
    double expectedHostPosition = 0.0;
    bool hostWasPlaying = false;
    int seenGeneration = 0;
    std::atomic<int> countInBeats { 0 };
    juce::int64 clickBeat = std::numeric_limits<juce::int64>::min();
    double clickPhase = 0.0, clickEnvelope = 0.0, clickFrequency = 1200.0;
    RawValue effectValues[numVoices][VoiceEffects::numSpecs] {};

    static constexpr int numVoiceControls = 22;
    LinearRamp<float> voiceControls[numVoices][numVoiceControls] {};

    RawValue sampleValues[numVoices][numSampleFields] {};
    float sampleControls[numVoices][numSampleFields] {};
    DrumSample::Trim sampleTrims[numVoices] {};

    /** The right channel's filter and declick state of a voice in sample mode. */
    struct SampleRightState
    {
        double filterState[2] {};
        float lowpassState = 0.0f;
        float lastOutput = 0.0f;
        float fadeFrom = 0.0f;
    };
    SampleRightState sampleRightState[numVoices] {};

    std::array<VoiceEffects, numVoices> voiceEffectsRight {};
    juce::uint64 seenSampleGeneration[numVoices] {};
    SampleStore sampleStore;
    SampleQualityWorker qualityWorker { sampleStore };
    RawValue hqValues[numVoices] {};
    bool hqEnabled[numVoices] {};
    std::array<std::atomic<bool>, numVoices> hqReady {};
    const HighQualitySample* hqInUse[numVoices] {};
    float hqMix[numVoices] {};

    std::vector<juce::RangedAudioParameter*> learnParameters;
    std::array<std::atomic<int>, 4096> midiMap {};
    std::array<std::atomic<int>, 128> keyMap {};
    std::atomic<int> learnTarget { -1 }, learnedTarget { -1 };
    std::atomic<int> recordedHits { 0 }, recordOverflows { 0 };
    std::atomic<int> midiEventCount { 0 }, lastMidiEvent { 0 };
    std::atomic<int> lastKey { 0 };
    std::atomic<bool> takeUndoAvailable { false };
    std::atomic<bool> playing { false };
    std::atomic<int> patternGeneration { 1 };
    RawValue recordValue = nullptr;
    std::atomic<bool> padsOpen { false }, overdub { true };
    bool replaceTake = false;
    juce::AbstractFifo performanceFifo { performanceCapacity };
    PerformanceEvent performanceEvents[performanceCapacity] {};
    StepBackup takeBackup[numVoices][maxSteps] {};
    int takeId = 0, lastTakeId = 0, takeGeneration = 1;
    bool recordWasOn = false;
    bool controllerHigh[16][128] {};
    int lastRecordedStep[numVoices] {};
    juce::int64 recordGuardUntil[numVoices] {};
    juce::int64 sampleClock = 0;
    std::atomic<bool> stepEntry { false }, autoAdvance { false }, stepEntryChanged { false };
    std::atomic<int> stepCursor { 0 };
    std::atomic<int> hearStep { -1 };
    juce::int64 chordClock = -1;
    int chordStep = 0, chordNextStep = -1, chordGeneration = 0;
    juce::uint32 chanceSeed = 0x5A756E74;

private:
    void timerCallback() override;

    //==============================================================================
    // Private helpers of each feature.

    // Performance events and takes (private)

    // Transport actions and step entry (private)

    // Learn targets and mappings (private)

    // Audio block and transport (private)

    // Step sequencer (private)

    // Live input and recording (private)

    // Voice playback and synthesis (private)

    // Custom wavetables (private)

    // Sample and wavetable stores (private)

    // Sample playback (private)

    // Effects (private)

    // LFO modulation (private)

    // Kit tree and host state (private)

    // Factory presets (private)

    // Sound kits and kick and sub presets (private)

    // Voice sample and wavetable slots (private)

    // User presets (private)

    //==============================================================================
    // Frame

    void cacheParameterPointers();
    void cacheLateParameterPointers();
    void emptyDefaultPattern();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Radir)
};
