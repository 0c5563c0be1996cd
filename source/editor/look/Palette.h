#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's one visual language: eight named colours, a colour per drum lane and the drums'
    display names. Built when the plug-in loads and only read afterwards. */
namespace drumsUI
{
inline const juce::Colour background { 0xff10161e }; // window and page background, text on toggled buttons
inline const juce::Colour panel { 0xff19232f };      // panel cards, pop-up menus
inline const juce::Colour surface { 0xff253341 };    // button bodies, combo boxes, knob body, empty cells
inline const juce::Colour ink { 0xffedf3f8 };        // main text, icons, focus outlines, tooltips
inline const juce::Colour muted { 0xffa5b5c5 };      // secondary text and labels
inline const juce::Colour mint { 0xff80e5cc };       // accent: toggled buttons, value arcs, activity, learn targets
inline const juce::Colour line { 0xff394b5b };       // outlines, separators, knob track
inline const juce::Colour amber { 0xfff2c57c };      // highlights: tempo block, selected learn target

/** The lane colour of a voice 0..11; voices outside that range get the first lane's colour. */
juce::Colour laneColour (int voice);

/** Display names of the twelve voices, by voice index. */
extern const juce::StringArray names;
} // namespace drumsUI
