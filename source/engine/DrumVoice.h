#pragma once

/** The playback state of one drum voice on the audio thread. */
struct DrumVoice
{
};
