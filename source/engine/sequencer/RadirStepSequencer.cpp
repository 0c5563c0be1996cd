#include "Plugin.h"

#include "engine/dsp/Xorshift32.h"

#include <cmath>

bool Radir::guardedAt (int voice, int step) const noexcept
{
    return step == lastRecordedStep[voice] && sampleClock <= recordGuardUntil[voice];
}

void Radir::sequence (int step, bool humanize) noexcept
{
    currentStep.store (step);
    transportStep.store (step);

    for (int v = 0; v < numVoices; ++v)
    {
        if (guardedAt (v, step))
            continue;

        auto* const* values = stepValues[v][step];
        if (values[stepOn]->load (std::memory_order_relaxed) <= 0.5f)
            continue; // an off step draws nothing

        if (values[stepProb]->load (std::memory_order_relaxed) < unitDraw (xorshift32 (chanceSeed)))
            continue;

        const float accent = values[stepAccent]->load (std::memory_order_relaxed) > 0.5f ? 1.3f : 1.0f;
        float velocity = std::fmin (values[stepVel]->load (std::memory_order_relaxed) * accent, 1.0f);
        const float pitch = values[stepPitch]->load (std::memory_order_relaxed);
        const float gate = values[stepGate]->load (std::memory_order_relaxed);

        if (humanize && humanizeOn)
        {
            const double r1 = unitDraw (xorshift32 (humanizeSeed));
            const auto delay = (juce::int64) std::llround (r1 * humanizeMaxDelay);
            const float r2 = unitDraw (xorshift32 (humanizeSeed));
            velocity = juce::jlimit (0.0f, 1.0f, velocity * ((2.0f * r2 - 1.0f) * humanizeVelocity + 1.0f));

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
            if (stepValues[v][slot.step][stepOn]->load (std::memory_order_relaxed) > 0.5f && ! guardedAt (v, slot.step))
                trigger (v, slot.velocity, slot.pitch, slot.gate);
            slot.due = PendingHit::empty;
        }
        else
        {
            nextPendingDue = std::min (nextPendingDue, slot.due);
        }
    }
}
