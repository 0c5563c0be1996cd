#pragma once

#include "engine/samples/DrumSample.h"
#include "engine/stores/VoiceSetStore.h"

/** The voices' samples, handed to the audio thread as immutable sets; null = no sample. */
class SampleStore : public VoiceSetStore<DrumSample>
{
};
