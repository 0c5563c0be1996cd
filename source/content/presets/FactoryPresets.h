#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** The built-in styles behind the 48 factory presets; the preset browser and the beat generator
    read the same table, so its order and contents belong to both. */
namespace factoryPresets
{
    /** One style: its three presets (variants 0, 1, 2) share kit, tempo, swing and templates. */
    struct Style
    {
        const char* name;
        const char* titles[3];
        int32_t soundKit;
        int32_t bpm;
        float swing;
        // One bar of sixteenths, position 0 first: 'x' a hit, '.' a rest.
        const char* kick;
        const char* snare;
        const char* hat;
        const char* perc;
        const char* description;
    };

    inline constexpr int numStyles = 16;
    inline constexpr int numVariants = 3;
    inline constexpr int numPresets = numStyles * numVariants;
    inline constexpr int templateLength = 16;

    /** Row numbers of the table, for code that treats some styles alike. */
    enum StyleIndex
    {
        trap, drill, drumAndBass, jungle, synthPop, ambient, experimental, industrial,
        hardRock, distorted, hipHop, house, techno, electro, breakbeat, downtempo
    };

    extern const std::array<Style, numStyles> styles;

    /** "Style / Title" of a preset; the index is clamped to 0..47. */
    juce::String title (int index);
}
