#include "Plugin.h"

#include <cmath>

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
    const bool silenced = snapshot[sfMute] > 0.5f || (soloActive && soloValues[v]->load (std::memory_order_relaxed) <= 0.5f);
    const float level = silenced ? 0.0f : snapshot[sfLevel];
    const float pan = juce::jlimit (-1.0f, 1.0f, snapshot[sfPan]);

    left += frame.left * level * std::sqrt ((1.0f - pan) * 0.5f);
    right += frame.right * level * std::sqrt ((1.0f + pan) * 0.5f);
}

void Radir::stopPreview() noexcept
{
    preview.silence();
}
