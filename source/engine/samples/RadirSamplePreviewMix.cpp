#include "Plugin.h"

#include "engine/dsp/ConstantPowerPan.h"

void Radir::acquirePreviewPacket() noexcept
{
    // Silent now, the audition stays silent for the block: its packet is held until the block
    // ends, and a request that comes meanwhile has no packet to play before the next one.
    previewMayPlay = ! preview.isSilent (preview.acquire());
}

void Radir::mixPreview (float& left, float& right) noexcept
{
    const auto frame = preview.next (preview.held(), sampleRate);

    // The audition sounds through its voice's level, mute, solo and pan; without a voice it has
    // nowhere to sound.
    const int v = preview.playingVoice();
    if (! juce::isPositiveAndBelow (v, numVoices))
        return;

    const float* snapshot = drumVoices.snapshot (v);
    const bool silenced = isOn (snapshot[sfMute]) || silencedBySolo (v);
    const float level = silenced ? 0.0f : snapshot[sfLevel];
    const float pan = juce::jlimit (-1.0f, 1.0f, snapshot[sfPan]);

    left += frame.left * level * leftPanGain (pan);
    right += frame.right * level * rightPanGain (pan);
}

void Radir::stopPreview() noexcept
{
    preview.silence();
}
