#pragma once

/** The voices' custom wavetables, handed to the audio thread as immutable sets. */
class TableStore
{
public:
};
