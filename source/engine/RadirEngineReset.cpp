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
    transport.reset();
    recording.reset();

    clearEffects();
    sampling.reset();

    transportStep = 0;
    currentStep = -1;
    // The voices and tails stop in this sample; the output fades from where it was.
    cutAllVoices();
    master.reset();
}
