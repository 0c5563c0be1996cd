/*
 * Turns a fresh processor into one of the benchmark kits by writing its parameters, and supplies
 * each case's label, description and playing flag. arrange works in layers: it writes the defaults
 * first, then adds steps, effects, LFOs or samples as the case asks, and switches the transport on
 * last. The order matters because a later write to the same parameter replaces an earlier one.
 */
#include "PerformanceCases.h"

#include "BenchKits.h"
#include "engine/modulation/VoiceModulation.h"

namespace performanceCases
{
namespace
{
// Takes the value in the parameter's own units and converts it to the 0 to 1 that the setter
// expects. The ID must name an existing parameter, as the pointer is used right after the
// assertion.
void setPlain (Radir& radir, const juce::String& parameterID, float plain)
{
    auto* parameter = radir.parameters.getParameter (parameterID);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

void everyStep (Radir& radir)
{
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < 16; ++s)
            setPlain (radir, Radir::id (v, "s" + juce::String (s) + "on"), 1.0f);
}

/** Every stage of one chain on, each styled stage at its heaviest style. */
void heaviestEffects (Radir& radir, const juce::String& prefix)
{
    for (const char* mix : { "fxCrush", "fxChorus", "fxPhaser", "fxDelay", "fxReverb", "fxCompressor" })
        setPlain (radir, prefix + mix, 0.5f);
    for (const char* style : { "fxChorusStyle", "fxDelayStyle", "fxReverbStyle" })
        setPlain (radir, prefix + style, 2.0f);
    setPlain (radir, prefix + "fxDelayPingPong", 1.0f);
}

void bothLfos (Radir& radir, int voice)
{
    for (int lfo = 0; lfo < VoiceModulation::numLfos; ++lfo)
    {
        // Field 0 differs between the LFOs, 1 for the first and 2 for the second, while field 3 is
        // 0.3 for each.
        setPlain (radir, Radir::id (voice, VoiceModulation::key (lfo, 0)), (float) (1 + lfo)); // pitch, cutoff
        setPlain (radir, Radir::id (voice, VoiceModulation::key (lfo, 3)), 0.3f);
    }
}
} // namespace

const char* name (Case c) noexcept
{
    switch (c)
    {
        case Case::defaultBeat:   return "default-beat";
        case Case::stopped:       return "stopped";
        case Case::twelveVoices:  return "twelve-voices";
        case Case::everythingOn:  return "everything-on";
        case Case::twelveSamples: return "twelve-samples";
        case Case::twelveSamplesHighQuality: return "twelve-samples-hq";
    }
    // Reached only by a value outside the enumeration, since every listed case returns above.
    return "";
}

const char* description (Case c) noexcept
{
    switch (c)
    {
        case Case::defaultBeat:   return "parameter-default beat, internal play on";
        case Case::stopped:       return "transport stopped, nothing sounding";
        case Case::twelveVoices:  return "twelve voices sounding, empty effects";
        case Case::everythingOn:  return "everything on (heaviest effects, both LFOs, every step)";
        case Case::twelveSamples: return "twelve sampled voices, every step";
        case Case::twelveSamplesHighQuality: return "twelve sampled voices, high-quality resampling on (caches ready)";
    }
    return "";
}

// Must agree with arrange, which returns early for the same case and sets "run" for the others.
bool plays (Case c) noexcept
{
    return c != Case::stopped;
}

void arrange (Radir& radir, Case c)
{
    // Nothing is written here, so the case relies on the processor being fresh: one that already
    // plays would go on playing.
    if (c == Case::stopped)
        return;

    // Has to come before the case's own writes, which it would otherwise undo.
    for (auto* parameter : radir.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    if (c != Case::defaultBeat)
        everyStep (radir);

    if (c == Case::everythingOn)
    {
        for (int v = 0; v < numVoices; ++v)
        {
            // An empty name yields just the voice's prefix, to which heaviestEffects appends its
            // parameter names.
            heaviestEffects (radir, Radir::id (v, {}));
            bothLfos (radir, v);
        }
        heaviestEffects (radir, "kit_");
    }

    if (c == Case::twelveSamples || c == Case::twelveSamplesHighQuality)
    {
        // As a user's kit plays them: CD-rate samples, some voices tuned, so that every read is
        // interpolated and some need the lower cutoffs of faster playback.
        benchKits::arrangeSamples (radir, 44100.0);
        for (int v = 0; v < numVoices; ++v)
        {
            setPlain (radir, Radir::id (v, "sampleEnabled"), 1.0f);
            // Cycles through -6, -3, 0, 3 and 6 from voice to voice, so voices 2 and 7 stay
            // untuned.
            setPlain (radir, Radir::id (v, "tune"), (float) (3 * (v % 5 - 2)));
        }
    }

    if (c == Case::twelveSamplesHighQuality)
    {
        // Offline, a block waits for the worker's caches, so every hit is read from them.
        radir.setNonRealtime (true);
        for (int v = 0; v < numVoices; ++v)
            setPlain (radir, Radir::id (v, "sampleHQ"), 1.0f);
    }

    setPlain (radir, "run", 1.0f);
}
} // namespace performanceCases
