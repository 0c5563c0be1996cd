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

    clearEffects();
    for (auto& state : sampleRightState)
        state = SampleRightState();

    transportStep = 0;
    currentStep = -1;
    clockPosition = clockCompensation = 0.0;
    lastStepIndex = -1;
    cutAllVoices();
    delayWrite = delayFill = 0;
    delayTimeFade.forget();

    // The voices and tails stop in this sample; the output fades from where it was, so that
    // neither a new kit nor a stop or restart clicks.
    outputFadePending = true;
}
