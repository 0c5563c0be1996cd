/*
 * Renders the current pattern into a MIDI clip without running the sequencer. build takes the
 * state lock, finds each voice's MIDI route, then walks the steps in time order and the voices
 * within each step, applying chance, swing, humanize, mute and solo before it hands the notes to
 * writeClip. When it fails, it returns an error text and no clip data.
 */
#include "editor/beats/PatternMidi.h"

#include "Plugin.h"
#include "editor/beats/PatternMidiClip.h"
#include "editor/beats/PatternMidiRoutes.h"
#include "engine/dsp/Xorshift32.h"
#include "engine/sequencer/Humanize.h"
#include "engine/sequencer/PatternGeometry.h"
#include "engine/sequencer/SwingGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace patternMidi
{
namespace
{
const juce::String defaultName { "ZURE Beat" };

juce::String clipName (const Radir& drums)
{
    // Making the name legal for a file can remove all of its characters, hence the default for an
    // empty result.
    auto name = juce::File::createLegalFileName (drums.parameters.state.getProperty (UserPresetLibrary::kitNameProperty, defaultName).toString())
                    .substring (0, 64);
    return name.isEmpty() ? defaultName : name;
}

/** The tempo humanize delays are measured in: the host's while it drives the clock. */
double tempoOf (const Radir& drums)
{
    const double bpm = drums.clockSource.load() == 1 ? drums.hostBpm.load() : load (drums.bpmValue);
    return std::clamp (bpm, 20.0, 400.0);
}

bool anySolo (const Radir& drums)
{
    return std::any_of (std::begin (drums.soloValues), std::end (drums.soloValues), [] (RawValue solo) { return isOn (solo); });
}

bool audible (const Radir& drums, int voice, bool soloing)
{
    // Mute wins over solo: a muted voice stays silent even when soloed.
    return ! isOn (drums.soundValues[voice][sfMute]) && ! (soloing && load (drums.soloValues[voice]) < 0.5f);
}
} // namespace

Result build (Radir& drums)
{
    drums.flushPerformance();
    const juce::ScopedLock stateLock (drums.stateLock);

    Result result;
    const auto shape = PatternGeometry::of (load (drums.resolutionValue), load (drums.barsValue));
    result.bars = shape.bars();
    result.name = clipName (drums);

    const int clipLength = result.bars * ticksPerBar;
    const double ticksPerStep = (double) ticksPerBar / shape.stepsPerBar;
    const double swing = load (drums.swingValue);
    const bool soloing = anySolo (drums);

    std::array<Route, numVoices> routes;
    for (int v = 0; v < numVoices; ++v)
        routes[(size_t) v] = routeFor (drums, v);

    // One fixed pass of chance and humanize: the generators start where the sequencer's do at a
    // transport start, so exporting the same pattern twice gives the same clip.
    const bool humanizeOn = isOn (drums.humanizeValue);
    // The last argument is ticks per second: at 120 bpm, two quarters' worth.
    const double maxDelay = humanize::maxDelay (swing, ticksPerStep, load (drums.humanizeTimeValue),
                                                ticksPerQuarter * tempoOf (drums) / 60.0);
    const float humanizeAmount = load (drums.humanizeVelocityValue);
    juce::uint32 chanceDraws = Radir::chanceStartSeed, humanizeDraws = Radir::humanizeStartSeed;

    std::vector<Note> notes;
    for (int step = 0; step < shape.length; ++step)
        for (int v = 0; v < numVoices; ++v)
        {
            const RawValue* values = drums.stepValues[v][step];
            // The chance draw is taken only for steps that are on, but before mute and solo are
            // checked, so muting a voice leaves the other voices' chance results unchanged.
            if (! isOn (values[Radir::stepOn]) || load (values[Radir::stepProb]) < unitDraw (xorshift32 (chanceDraws)))
                continue;

            float velocity = Radir::stepVelocity (values);
            const double swungStart = swingGrid::startOf (step, shape.stepsPerBar, swing) * ticksPerQuarter;
            // Swing lengthens even steps and shortens odd ones by the same amount: at 0.2 they
            // last 1.2 and 0.8 steps, so a pair still fills two.
            const double stepLength = (step % 2 == 0 ? 1.0 + swing : 1.0 - swing) * ticksPerStep;
            double start = swungStart;
            if (humanizeOn)
            {
                // Both draws are taken before the hit may be skipped, as the sequencer takes them.
                const double r1 = unitDraw (xorshift32 (humanizeDraws));
                const float r2 = unitDraw (xorshift32 (humanizeDraws));
                // Start and delay are rounded to ticks separately: 10.4 and 3.4 give 13, where
                // rounding their sum would give 14.
                start = (double) (std::llround (swungStart) + std::llround (r1 * maxDelay));
                velocity = humanize::velocity (velocity, r2, humanizeAmount);
            }

            if (! audible (drums, v, soloing) || ! (velocity > 0.0f))
                continue;

            const auto route = routes[(size_t) v];
            // Channel 0 means the voice has no usable note. The export then stops instead of
            // leaving hits out, but only once such a voice has an audible hit.
            if (route.channel == 0)
            {
                result.error = "No MIDI note can trigger " + Radir::names[v]
                               + " with the current learned mappings. Remove a conflicting note mapping and try again.";
                return result;
            }

            result.hasPitch = result.hasPitch || std::abs (load (values[Radir::stepPitch])) > 0.001f;

            Note note;
            note.voice = v;
            note.channel = route.channel;
            note.note = route.note;
            // At least 1, because a MIDI note-on with velocity 0 counts as a note-off.
            note.velocity = std::clamp ((int) std::lround (velocity * 127.0f), 1, 127);
            // Starting no later than two ticks before the clip's end leaves even the last hit one
            // tick of length, as notes end at least one tick before it.
            note.start = std::clamp ((double) std::llround (start), 0.0, clipLength - 2.0);
            const double length = std::max ((double) std::llround (load (values[Radir::stepGate]) * stepLength), 1.0);
            note.end = std::min (note.start + length, clipLength - 1.0);
            notes.push_back (note);
        }

    if (notes.empty())
    {
        result.error = "No audible hits to export. Add hits or check mute, solo and Chance settings.";
        return result;
    }

    if (! writeClip (notes, "ZURE DRUMS - " + result.name, clipLength, result.data))
    {
        // Drops whatever was written, so a failed result carries no partial clip.
        result.data.reset();
        result.error = "Could not create the MIDI file.";
        return result;
    }

    result.noteCount = (int) notes.size();
    return result;
}
} // namespace patternMidi
