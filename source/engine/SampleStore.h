#pragma once

#include "engine/DrumSample.h"
#include "engine/VoiceSetStore.h"

/** The voices' samples, handed to the audio thread as immutable sets; null = no sample. */
class SampleStore : public VoiceSetStore<DrumSample>
{
};
