#include "Plugin.h"

void Radir::resetEngine() noexcept
{
    dropPendingHits();
    humanizeSeed = humanizeStartSeed;
    for (auto& step : lastRecordedStep)
        step = -1;

    effects.reset();
    sampling.reset();

    transportStep = 0;
    currentStep = -1;
    clockPosition = clockCompensation = 0.0;
    lastStepIndex = -1;
    // The voices and tails stop in this sample; the output fades from where it was.
    drumVoices.reset();
    master.reset();
}
