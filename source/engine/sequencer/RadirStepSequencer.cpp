/*
 * Plays one pattern step across the voices. A hit sounds at once or, when humanizing, is parked in
 * the transport until firePendingHits releases it; both paths ask guardedAt, so a step just
 * recorded live does not sound twice.
 */
#include "Plugin.h"

#include <cmath>

bool Radir::guardedAt (int voice, int step) const noexcept
{
    return recording.guardedAt (voice, step, transport.sampleClock());
}

// An accent adds 30 percent, capped at full: 0.5 becomes 0.65, and 0.8 becomes 1.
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
        // Skipped before the chance draw, so a guarded step uses up no draw either.
        if (guardedAt (v, step))
            continue;

        const RawValue* values = stepValues[v][step];
        if (! isOn (values[stepOn]))
            continue; // an off step draws nothing

        if (load (values[stepProb]) < transport.chanceDraw())
            continue;

        const float velocity = stepVelocity (values);
        const float pitch = load (values[stepPitch]);
        const float gate = load (values[stepGate]);

        if (humanize && transport.humanizing())
            transport.holdBack (v, step, velocity, pitch, gate);
        else
            trigger (v, velocity, pitch, gate);
    }
}

// Velocity, pitch and gate stay as they were when the hit was held back; only the on switch and
// the guard are read afresh.
void Radir::firePendingHits() noexcept
{
    transport.firePendingHits ([this] (int v, const PendingHit& hit) {
        // The step may have been switched off since the hit was held back.
        if (isOn (stepValues[v][hit.step][stepOn]) && ! guardedAt (v, hit.step))
            trigger (v, hit.velocity, hit.pitch, hit.gate);
    });
}
