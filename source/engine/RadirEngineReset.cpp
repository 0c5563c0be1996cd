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
    {
        voice.velocity = 0.0f;
        voice.restart = true;
    }
}

void Radir::resetEngine (bool kitWasReset, bool transportWasReset) noexcept
{
    dropPendingHits();
    humanizeSeed = 0x68756d61;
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

    // A new kit fades the output from where it was; a transport reset starts from silence.
    if (kitWasReset && ! transportWasReset)
        outputFadePending = true;

    if (transportWasReset)
    {
        outputFadePending = false;
        outputFadeRemaining = 0;
        lastOutput[0] = lastOutput[1] = 0.0f;
    }
}
