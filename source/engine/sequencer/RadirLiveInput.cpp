/*
 * Turns live playing into sound and recorded steps. A hit ends in liveHit, which triggers the
 * voice first and only then decides where it is recorded: at the step cursor while stopped in step
 * entry, otherwise at the grid step nearest to its position. Recorded hits, value changes and
 * action presses leave through pushPerformance; the pattern itself is not written here.
 */
#include "Plugin.h"

#include <cmath>

// Position is in quarter notes. With 16 steps per bar, length 16 and no swing, 3.95 gives x =
// 15.8, between odd 15 and next 16; 16 is nearer and wraps to step 0.
int Radir::nearestStep (double position, int barSteps, int length, double swing) noexcept
{
    if (barSteps <= 0 || length <= 0 || ! std::isfinite (position) || ! std::isfinite (swing))
        return -1;

    // Steps come in pairs; the second of each pair sounds swing steps late, so the nearest grid
    // line is one of the pair's two starts or the start of the next pair. Ties go to the later one.
    const double x = std::fmod (position, length * 4.0 / barSteps) * barSteps * 0.25;
    // Floor, not truncation, keeps pairs aligned for negative positions: x = -1.2 gives the pair
    // starting at -2, and step -1 wraps to the last step.
    const double even = 2.0 * std::floor (x * 0.5);
    const double odd = even + 1.0 + swing;
    const double next = even + 2.0;

    const bool toOdd = std::abs (x - even) >= std::abs (x - odd);
    const double chosen = toOdd ? odd : even;
    const bool toNext = std::abs (x - chosen) >= std::abs (x - next);
    const auto step = (juce::int64) even + (toNext ? 2 : (toOdd ? 1 : 0));

    return (int) (((step % length) + length) % length);
}

void Radir::liveHit (int voice, float velocity, double position, bool recordable, int barSteps, int length,
                     double swing, double samplesPerStep) noexcept
{
    if (! juce::isPositiveAndBelow (voice, numVoices))
        return;

    trigger (voice, velocity, 0.0f, 1.0f);

    const bool armed = isOn (recordValue);
    // Tested before recordable, so step entry works whatever the position allows.
    if (armed && stepEntry.load() && ! playing.load())
    {
        captureStepHit (voice, velocity, length);
        return;
    }

    if (! recordable || ! armed)
        return;

    const int step = nearestStep (position, barSteps, length, swing);
    if (step < 0)
        return;

    pushPerformance (PerformanceEvent::recordedHit, voice, step, velocity, recording.replacing() ? length : 0);

    // The playhead may reach the step this hit was moved forward to; it must not sound twice.
    const double guard = samplesPerStep * (1.0 + swing) * 0.51;
    // The guard lasts just over half the longest gap between steps: 5512.5 samples per step
    // without swing give 2811 + 1. The cap keeps the integer cast in range, and an unusable length
    // still guards one sample.
    recording.guard (voice, step, transport.sampleClock() + (std::isfinite (guard) && guard > 0.0 ? (juce::int64) juce::jmin (guard, 1.0e15) : 0) + 1);
}

void Radir::captureStepHit (int voice, float velocity, int length) noexcept
{
    if (length <= 0)
        return;

    int step = clampStep (stepCursor.load(), length);

    // Without auto-advance every hit lands on the cursor. With it, placeInChord may pick another
    // step, and a negative nextCursor leaves the cursor where it is.
    if (autoAdvance.load())
    {
        const auto place = recording.placeInChord (step, length, transport.sampleClock());
        step = place.step;
        if (place.nextCursor >= 0)
            stepCursor.exchange (place.nextCursor);
    }

    pushPerformance (PerformanceEvent::recordedHit, voice, step, velocity, recording.replacing() ? length : 0);
}

// The result tells handleMidi whether the message is used up; false lets a note still play the
// voices tuned to its number.
bool Radir::mappedMidi (const juce::MidiMessage& message, double position, bool recordable, int barSteps,
                        int length, double swing, double samplesPerStep) noexcept
{
    // Controllers from 120 up are channel mode messages and cannot be mapped.
    const bool isController = message.isController() && message.getControllerNumber() < 120;
    const bool isNote = message.isNoteOnOrOff();
    if (! isController && ! isNote)
        return false;

    const int channel = juce::jlimit (1, 16, message.getChannel()) - 1;
    const int number = isController ? message.getControllerNumber() : message.getNoteNumber();
    // Each channel has 256 slots, controllers below notes: note 60 on channel 2 is 256 + 128 + 60
    // = 444.
    const int index = channel * 256 + (isNote ? 128 : 0) + number;

    bool press = false;
    float amount = 0.0f;
    if (isController)
    {
        const int value = message.getControllerValue();
        press = recording.controllerPress (channel, number, value);
        amount = (float) value / 127.0f;
    }
    else
    {
        press = message.isNoteOn();
        amount = (float) message.getVelocity() / 127.0f;
    }

    // Note-offs are left out, so releasing a key cannot be learned. The exchange claims the
    // request once, and the learned message does nothing else.
    if (isController || message.isNoteOn())
    {
        const int pending = learnTarget.exchange (-1);
        if (pending >= 0)
        {
            midiMap[(size_t) index].store (pending);
            learnedTarget.store (pending);
            return true;
        }
    }

    const int target = midiMap[(size_t) index].load();
    if (target < 0)
        return false;

    // Targets are numbered parameters first, then voices, then actions.
    const int parameterCount = numParameterTargets();
    if (target >= parameterCount && target < parameterCount + numVoices)
    {
        if (press)
            liveHit (target - parameterCount, amount, position, recordable, barSteps, length, swing, samplesPerStep);
        return true;
    }

    const int firstAction = parameterCount + numVoices;
    // In step entry an action may move the cursor; when moveStepCursor declines it, it goes on as
    // an ordinary press.
    if (press && stepEntry.load() && ! playing.load() && target >= firstAction
        && moveStepCursor (target - firstAction, length))
        return true;

    if (isController && target < parameterCount)
    {
        pushPerformance (PerformanceEvent::setValue, target, 0, amount);
        return true;
    }

    // A release is consumed without effect, so it does not fall through to the voices' own notes.
    if (press)
        pushPerformance (PerformanceEvent::press, target, 0, 0.0f);
    return true;
}
