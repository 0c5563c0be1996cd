#pragma once

#include "engine/samples/DrumSample.h"
#include "processor/ParameterVocabulary.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

class Radir;

/** The sound roll: new drum sounds for the whole kit, drawn from the sample library and the drum
    models by one 64-bit seed, applied as one undoable edit. */
namespace soundDice
{
/** The per-voice parameters a roll captures and sets, in the order of soundDice::fields. Level,
    pan, mute, solo, the LFOs and the effects are not among them: a roll never touches them. */
enum Field
{
    synth, model, tune, decay, attack, pitchEnv, pitchDecay, cutoff, drive, scan, sweep, fold, wave,
    noiseMix, filterMode, resonance, filterEnv, filterDecay, character, snap, sampleEnabled,
    sampleStart, sampleEnd, sampleFadeIn, sampleFadeOut, sampleReverse, sampleNormalize,
    sampleEnvelope, sampleFilter, numFields
};

/** The parameter field names of the Field columns. */
extern const juce::StringArray fields;

using Samples = std::array<std::shared_ptr<const DrumSample>, numVoices>;

/** The sounds of a kit: the plain value of every field of every voice, and the voices' samples. */
struct State
{
    float values[numVoices][numFields] {};
    Samples samples {};

    /** Fills this state from the processor: the samples under the sample store's lock only, then
        the parameters' raw values without a lock. Message thread. */
    State& capture (Radir& drums);

    /** Under the processor's state lock: publishes the twelve samples, sets every parameter whose
        value differs (one change gesture each; equal values are left alone) and tells the host
        that non-parameter state changed. Message thread. */
    void apply (Radir& drums) const;

    /** The same sample objects and every value exactly equal; a value that is not a number
        never equals. */
    bool operator== (const State& other) const noexcept;
    bool operator!= (const State& other) const noexcept { return ! operator== (other); }
};
} // namespace soundDice
