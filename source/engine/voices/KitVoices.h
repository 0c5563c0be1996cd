#pragma once

#include "engine/ChangeCount.h"
#include "engine/MachineSize.h"
#include "engine/RawValues.h"
#include "engine/modulation/VoiceModulation.h"
#include "engine/samplevoices/SampleVoices.h"
#include "engine/voice/DrumVoice.h"
#include "engine/voice/SoundFields.h"
#include "engine/voice/VoiceControlRamps.h"
#include "engine/voices/BlockVoice.h"

#include <array>
#include <cstdint>

/** The twelve drum voices as the engine plays them: each voice's playback state, its smoothed
    controls, its LFOs, the block's snapshot of its sound parameters, the solo reading, the
    declick's length and the wavetable generation each voice saw last; and the synthesis that
    turns them into a voice's sample before its effects. Audio thread only (prepare while no block
    runs). The per-sample synthesis is inline in KitVoiceSynthesis.h, for the render loops that
    call it. */
class KitVoices
{
public:
    static constexpr int numModulationValues = VoiceModulation::numLfos * VoiceModulation::numFields;

    /** Every voice back to its construction state, the LFOs and the declick sized for the rate,
        no wavetable seen. */
    void prepare (double sampleRate) noexcept;

    /** The engine reset: every voice stops in this sample. */
    void reset() noexcept { cutAll(); }

    /** Every voice as it was constructed. */
    void resetToConstruction() noexcept;
    /** Every voice stops at once. */
    void cutAll() noexcept;
    /** Every voice ends its note with a declick. */
    void fadeOutAll() noexcept;

    double sampleRate() const noexcept { return rate; }
    /** The declick's crossfade length in samples: 2 ms, at least one sample. */
    int declickSamples() const noexcept { return declickLength; }

    DrumVoice& voice (int v) noexcept { return voices[(size_t) v]; }
    const DrumVoice& voice (int v) const noexcept { return voices[(size_t) v]; }
    VoiceControlRamps& controls (int v) noexcept { return ramps[v]; }
    const VoiceControlRamps& controls (int v) const noexcept { return ramps[v]; }
    VoiceModulation& modulation (int v) noexcept { return lfos[(size_t) v]; }
    const VoiceModulation& modulation (int v) const noexcept { return lfos[(size_t) v]; }

    /** The block's copy of the voice's sound parameters, numSoundFields of them. */
    const float* snapshot (int v) const noexcept { return sounds[v]; }

    /** Some voice's solo was on at the block's start. */
    bool soloActive() const noexcept { return anySolo; }

    /** Notes the generation of the voice's wavetable; true when it differs from the one seen last. */
    bool seeTableGeneration (int v, std::uint64_t generation) noexcept
    {
        const bool changed = generation != seenTableGenerations[v];
        seenTableGenerations[v] = generation;
        return changed;
    }

    //==============================================================================
    // Controls
    /** Copies the sound parameters and the solo switches for the block, a voice's sound only
        when its count of sound changes (numVoices of them) moved; a voice whose sound source
        changed goes on with the new one, crossfaded from what it played. */
    void readSounds (const RawValue (&soundValues)[numVoices][numSoundFields], const RawValue (&soloValues)[numVoices],
                     const ChangeCount* soundChanges) noexcept;

    /** Retargets the voice's smoothed controls from its sound snapshot; reset snaps them. */
    void targetControls (int v, bool silencedBySolo, bool reset) noexcept;

    /** Configures every voice's LFOs, reading a voice's LFO parameters only when its count of
        LFO changes (numVoices of them) moved. */
    void configureModulation (const RawValue (&modulationValues)[numVoices][numModulationValues],
                              const ChangeCount* modulationChanges, double bpm, bool reset) noexcept;

    /** Moves the running LFOs over samples that render nothing. */
    void skipModulation (int numSamples) noexcept;

    /** Starts a note on the voice: the closed hat chokes the open one. */
    void trigger (int v, float velocity, float pitch, float gate) noexcept;

    //==============================================================================
    // Synthesis
    /** A synthesised voice's next sample after its declick, before its effects. */
    float synthesisedOutput (int v, const BlockVoice& block, const double* controls) noexcept;

    /** A synthesised sample up to its drive: the gain after the drive, and the drive's input. */
    struct DriveStage
    {
        float level, input;
    };
    DriveStage synthesiseToDrive (int v, const BlockVoice& block, const double* controls) noexcept;
    float synthesise (int v, const BlockVoice& block, const double* controls) noexcept;

    /** The voice's sample from its gain, its driven value and its velocity. */
    static float stage (float level, float driven, float velocity) noexcept;

    /** After synthesis: the declick, or the last output where none runs. */
    void settle (int v, float& out) noexcept;

    /** The declick of a voice's output, before its effects: after a restart, an output that jumps
        crossfades from the last one over declickSamples. right and rightChannel are null for a
        synthesised voice; in sample mode the right channel keeps its state in rightChannel. */
    void declick (int v, float& left, float* right, SampleVoices::RightChannel* rightChannel) noexcept;

    /** One channel's filter state: the one-pole, the state-variable integrators and the cached
        coefficients of the latter. */
    struct FilterChannel
    {
        float& lowpass;
        double* state;
        DrumVoice::FilterCoefficients& coefficients;
    };
    /** One step of the voice filter in mode 0 (soft low-pass), 1 (low-pass), 2 (high-pass) or 3
        (band-pass). */
    float filter (int mode, float input, const double* controls, double envelope, FilterChannel channel) const noexcept;

private:
    double rate = 48000.0;
    int declickLength = 96;
    std::array<DrumVoice, numVoices> voices {};
    VoiceControlRamps ramps[numVoices] {};
    std::array<VoiceModulation, numVoices> lfos {};
    float sounds[numVoices][numSoundFields] {};
    bool anySolo = false;
    std::uint64_t seenTableGenerations[numVoices] {};

    /** What a voice's control targets were last made from; soundChanged stays raised from a
        snapshot that moved until the targets are made again. */
    struct TargetSource
    {
        double gate = 0.0;
        bool silencedBySolo = false;
        bool soundChanged = true;
    };
    TargetSource targetsFrom[numVoices] {};

    /** What each voice's LFOs were last configured with; a new rate forgets it. */
    struct ModulationSource
    {
        VoiceModulation::Values values {};
        double bpm = 0.0;
        bool known = false;
    };
    ModulationSource modulationFrom[numVoices] {};

    /** The change counts each voice's snapshot and LFO values were last read at; a new rate
        forgets them. */
    ChangeCount::Seen soundsSeen[numVoices] {}, modulationSeen[numVoices] {};
};
