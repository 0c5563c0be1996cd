#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The framework's piano keyboard, with the leftmost key's name moved clear of the scroll button
    that covers the start of that key, so the lowest octave stays readable. Message thread only. */
class ZurePianoKeys : public juce::MidiKeyboardComponent
{
public:
    using juce::MidiKeyboardComponent::MidiKeyboardComponent;

    void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
};
