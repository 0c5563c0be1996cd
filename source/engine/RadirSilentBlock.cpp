#include "engine/RadirBlockVoice.h"

// A block in which nothing sounds is the common case of a stopped instrument and of the gaps in
// a sparse beat. It is written as zeros without visiting a voice or an effect; only what keeps
// time moves on, exactly as sample-by-sample processing of silence would move it.

bool Radir::blockIsSilent (const juce::MidiBuffer& midi, const BlockTransport& t, const BlockVoice* blockVoices) const noexcept
{
    if (! midi.isEmpty() || t.running || t.metronome || transport.hasPendingHits())
        return false;

    if (! master.isSilent() || ! kitEffects.isAsleep() || ! preview.isSilent (preview.held()))
        return false;

    for (int v = 0; v < numVoices; ++v)
        if (! voiceIsSilent (v, blockVoices[v]) || ! voiceEffects[(size_t) v].isAsleep())
            return false;
    return true;
}

void Radir::skipSilentBlock (int numSamples) noexcept
{
    for (auto& lfos : modulation)
    {
        if (! lfos.active)
            continue;

        VoiceModulation::Sums unused {};
        for (int i = 0; i < numSamples; ++i)
            lfos.advance (unused);
    }

    kitEffects.skipSilence (numSamples);
    master.skipSilence ((std::uint64_t) numSamples);
    transport.advanceSamples (numSamples);
}
