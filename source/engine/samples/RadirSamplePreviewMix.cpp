#include "Plugin.h"

#include "engine/dsp/ConstantPowerPan.h"

void Radir::acquirePreviewPacket() noexcept
{
    preview.acquire();
}

void Radir::addPreview (float& left, float& right) noexcept
{
    const auto frame = preview.next (preview.held(), sampleRate);

    // The audition sounds through its voice's level, mute, solo and pan; without a voice it has
    // nowhere to sound.
    const int v = preview.playingVoice();
    if (! juce::isPositiveAndBelow (v, numVoices))
        return;

    const float* snapshot = soundSnapshot[v];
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
