#include "Plugin.h"

#include "engine/sequencer/Humanize.h"
#include "engine/sequencer/PatternGeometry.h"
#include "engine/sequencer/SwingGrid.h"
#include "engine/dsp/ChoiceIndex.h"

#include <cmath>

namespace
{
/** A host position beyond this many beats counts as unusable, so step arithmetic never overflows. */
constexpr double largestHostPosition = 1099511627776.0; // 2^40
} // namespace

Radir::BlockTransport Radir::readTransport (int numSamples, bool recordArmed) noexcept
{
    BlockTransport t;
    t.numSamples = numSamples;
    t.recordArmed = recordArmed;
    t.running = isOn (runValue);
    t.tempo = load (bpmValue);

    const bool syncOn = isOn (syncValue);
    if (syncOn)
        if (auto* head = getPlayHead())
            if (auto position = head->getPosition())
                if (auto ppq = position->getPpqPosition(); ppq && std::isfinite (*ppq) && std::abs (*ppq) <= largestHostPosition)
                {
                    t.hostClock = true;
                    t.hostPosition = *ppq;
                    t.running = position->getIsPlaying();
                    if (auto bpm = position->getBpm(); bpm && std::isfinite (*bpm))
                        t.tempo = *bpm;
                }

    t.source = ! syncOn ? 0 : (t.hostClock ? 1 : 2);

    const auto geometry = PatternGeometry::of (load (resolutionValue), load (barsValue));
    t.stepsPerBar = geometry.stepsPerBar;
    t.length = geometry.length;

    if (! std::isfinite (t.tempo))
        t.tempo = 120.0;
    t.tempo = juce::jlimit (20.0, 400.0, t.tempo);
    t.beatsPerSample = t.tempo / (sampleRate * 60.0);
    t.samplesPerStep = 1.0 / (t.stepsPerBar * t.beatsPerSample * 0.25);
    t.swing = load (swingValue);
    t.metronome = isOn (metronomeValue);
    return t;
}

void Radir::followPatternChanges (const BlockTransport& t) noexcept
{
    bool gridChanged = false;
    const int step = transport.followPattern (t, gridChanged);
    if (gridChanged)
        recording.forgetRecordedSteps();
    if (step >= 0)
    {
        currentStep = step;
        transportStep = step;
    }
}

void Radir::followHumanizeAndHost (const BlockTransport& t) noexcept
{
    const double samplesPerStepAtTempo = sampleRate * 60.0 / t.tempo * 4.0 / t.stepsPerBar;
    transport.followHumanizeAndHost (t, isOn (humanizeValue), load (humanizeVelocityValue),
                                     humanize::maxDelay (t.swing, samplesPerStepAtTempo, load (humanizeTimeValue), sampleRate),
                                     recording.generation());
}

void Radir::applyRunState (BlockTransport& t) noexcept
{
    if (t.running)
    {
        practiceClick = false;
        t.start = transport.run() || t.transportWasReset;
        playing = true;
        stepEntry = false; // step entry is only possible while stopped
        return;
    }

    if (t.metronome)
    {
        if (! practiceClick.exchange (true))
        {
            transport.startPractice();
            master.stopClick();
        }
    }
    else
    {
        practiceClick = false;
        transport.forgetClickBeat();
        master.stopClick(); // a ringing click stops
    }
    countInBeats = 0;

    if (transport.stop())
    {
        // A stop fades every voice from its last output; the master delay keeps its tail.
        // A reset in the same block has cut the voices and emptied the delay already.
        if (! (t.kitWasReset || t.transportWasReset))
            fadeOutAllVoices();
        currentStep = -1;
        if (! t.hostClock)
            transportStep = 0;
    }

    // The editor's position display follows a stopped host.
    if (t.hostClock)
        transportStep = swingGrid::wrap (swingGrid::stepAt (std::fmod (t.hostPosition, t.length * 4.0 / t.stepsPerBar),
                                                            t.stepsPerBar, t.swing),
                                         t.length);
    playing = false;
}

void Radir::clampStepCursor (int length) noexcept
{
    // Compare-and-swap, so that a concurrent store from the editor is not lost.
    for (int cursor = stepCursor.load(); cursor < 0 || cursor >= length;)
        if (stepCursor.compare_exchange_weak (cursor, juce::jlimit (0, length - 1, cursor)))
            break;
}

void Radir::takeStepCommand (const BlockTransport& t) noexcept
{
    const int command = stepCommand.exchange (0);
    if (command == 0 || t.hostClock)
        return; // the host owns the position

    const int step = command == 2 ? 0 : (transportStep.load() + t.length + command) % t.length;
    transportStep = step;
    transport.jumpTo (swingGrid::startOf (step, t.stepsPerBar, t.swing)); // while running, the step plays at the first sample

    if (! t.running)
    {
        currentStep = step;
        sequence (step, false);
    }
}

void Radir::startTransport (const BlockTransport& t) noexcept
{
    if (! t.start)
        return;

    transport.restart();

    // Starting with record armed counts in one or two bars before step 0.
    const int countInBars = choiceIndex (load (countInValue), 2);
    if (t.recordArmed && ! t.hostClock && countInBars > 0)
    {
        transport.countIn (countInBars);
        currentStep = -1;
    }
}
