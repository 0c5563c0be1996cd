#include "Plugin.h"

void Radir::resetEngine() noexcept
{
    transport.reset();
    recording.reset();

    effects.reset();
    sampling.reset();

    transportStep = 0;
    currentStep = -1;
    // The voices and tails stop in this sample; the output fades from where it was.
    drumVoices.reset();
    master.reset();
}
