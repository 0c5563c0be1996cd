#include "Plugin.h"

#include "engine/dsp/OnePole.h"

void Radir::trigger (int v, float velocity, float pitch, float gate)
{
    if (velocity > 0.0f)
        hitCounters[(size_t) v].fetch_add (1, std::memory_order_relaxed);

    // The closed hat chokes the open hat, whatever its own velocity.
    if (v == 3)
    {
        voices[4].fadeOut();
    }

    modulation[(size_t) v].restartAtHit();

    auto& voice = voices[(size_t) v];
    voice.restart = true;
    voice.phase = voice.cycles = voice.age = voice.samplePosition = 0.0;

    sampling.clearRightFilter (v);

    // The Linn-style model replays the same noise at every hit.
    const float model = soundSnapshot[v][sfModel];
    if (model > 2.5f && model < 3.5f)
        voice.noiseSeed = (uint32_t) (v * 127 + 42);

    voice.velocity = velocity;
    voice.pitch = pitch;
    voice.gate = gate;
    for (auto& envelope : voice.envelopes)
        envelope = 1.0;
    voice.lowpassState = 0.0f;
    voice.previousNoise = 0.0f;
    voice.filterState[0] = voice.filterState[1] = 0.0;

    const double decay = soundSnapshot[v][sfDecay];
    voiceControls[v].jump (vcAmplitudeDecay, decayFactor ((double) gate * decay, sampleRate));
}
