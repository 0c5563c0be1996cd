#include "Plugin.h"

void Radir::resetVoicesToConstruction() noexcept
{
    for (auto& voice : voices)
        voice = DrumVoice();
}

void Radir::cutAllVoices() noexcept
{
    for (auto& voice : voices)
        voice.cut();
}

void Radir::fadeOutAllVoices() noexcept
{
    for (auto& voice : voices)
        voice.fadeOut();
}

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
    cutAllVoices();
    master.reset();
}
