#include "engine/RadirBlockVoice.h"

// A block in which nothing sounds is the common case of a stopped instrument and of the gaps in
// a sparse beat. It is written as zeros without visiting a voice or an effect; only what keeps
// time moves on, exactly as sample-by-sample processing of silence would move it.

bool Radir::blockIsSilent (const juce::MidiBuffer& midi, const BlockTransport& t, const BlockVoice* blockVoices) const noexcept
{
    if (! midi.isEmpty() || t.running || t.metronome || transport.hasPendingHits())
        return false;

    if (! master.isSilent() || ! effects.kitBus().isAsleep() || ! preview.isSilent (preview.held()))
        return false;

    for (int v = 0; v < numVoices; ++v)
        if (! voiceIsSilent (v, blockVoices[v]) || ! effects.leftAsleep (v))
            return false;
    return true;
}

void Radir::skipSilentBlock (int numSamples) noexcept
{
    drumVoices.skipModulation (numSamples);

    effects.kitBus().skipSilence (numSamples);
    master.skipSilence ((std::uint64_t) numSamples);
    transport.advanceSamples (numSamples);
}
