#pragma once

#include "engine/wavetables/CustomTable.h"
#include "engine/stores/VoiceSetStore.h"

/** The voices' custom wavetables, handed to the audio thread as immutable sets; null = the
    built-in wave. */
class TableStore : public VoiceSetStore<zevividoz::CustomTable>
{
};
