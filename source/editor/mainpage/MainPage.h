#pragma once

/** The pages of the main page's shared page area, of which exactly one shows: the beat grid with
    its inspector, or one of the six panels. */
enum class MainPage
{
    beatGrid,
    soundStudio,
    voiceFx,
    kitFx,
    presets,
    modulation,
    sampleEditor
};
