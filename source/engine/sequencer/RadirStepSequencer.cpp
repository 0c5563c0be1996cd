#include "Plugin.h"

#include "engine/dsp/Xorshift32.h"
#include "engine/sequencer/Humanize.h"

#include <cmath>

bool Radir::guardedAt (int voice, int step) const noexcept
{
    return step == lastRecordedStep[voice] && sampleClock <= recordGuardUntil[voice];
}

float Radir::stepVelocity (const RawValue* values) noexcept
{
    const float accent = isOn (values[stepAccent]) ? 1.3f : 1.0f;
    return std::fmin (load (values[stepVel]) * accent, 1.0f);
}

void Radir::sequence (int step, bool humanize) noexcept
{
    currentStep.store (step);
    transportStep.store (step);

    for (int v = 0; v < numVoices; ++v)
    {
        if (guardedAt (v, step))
            continue;

        const RawValue* values = stepValues[v][step];
        if (! isOn (values[stepOn]))
            continue; // an off step draws nothing

        if (load (values[stepProb]) < unitDraw (xorshift32 (chanceSeed)))
            continue;

        float velocity = stepVelocity (values);
        const float pitch = load (values[stepPitch]);
        const float gate = load (values[stepGate]);

        if (humanize && humanizeOn)
        {
            const double r1 = unitDraw (xorshift32 (humanizeSeed));
            const auto delay = (juce::int64) std::llround (r1 * humanizeMaxDelay);
            const float r2 = unitDraw (xorshift32 (humanizeSeed));
            velocity = humanize::velocity (velocity, r2, humanizeVelocity);

            auto& slot = pendingHits[v];
            slot.due = sampleClock + delay;
            slot.step = step;
            slot.velocity = velocity;
            slot.pitch = pitch;
            slot.gate = gate;
            nextPendingDue = std::min (nextPendingDue, slot.due);
            continue;
        }

        trigger (v, velocity, pitch, gate);
    }
}

void Radir::dropPendingHits() noexcept
{
    for (auto& slot : pendingHits)
        slot.due = PendingHit::empty;
    nextPendingDue = PendingHit::empty;
}

void Radir::firePendingHits() noexcept
{
    if (sampleClock < nextPendingDue)
        return;

    nextPendingDue = PendingHit::empty;

    for (int v = 0; v < numVoices; ++v)
    {
        auto& slot = pendingHits[v];
        if (slot.due == PendingHit::empty)
            continue;

        if (slot.due <= sampleClock)
        {
            // The step may have been switched off since the hit was scheduled.
            if (isOn (stepValues[v][slot.step][stepOn]) && ! guardedAt (v, slot.step))
                trigger (v, slot.velocity, slot.pitch, slot.gate);
            slot.due = PendingHit::empty;
        }
        else
        {
            nextPendingDue = std::min (nextPendingDue, slot.due);
        }
    }
}
