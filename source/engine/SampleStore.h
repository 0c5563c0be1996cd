#pragma once

/** The voices' samples, handed to the audio thread as immutable sets. */
class SampleStore
{
public:
};
