#include "editor/ZurePianoKeys.h"

void ZurePianoKeys::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                   juce::Colour lineColour, juce::Colour textColour)
{
    // The scroll-down button shows whenever keys lie below the first visible one.
    const auto buttonEdge = (float) getScrollButtonWidth();
    if (getLowestVisibleKey() > getRangeStart() && area.getX() < buttonEdge)
        area.setLeft (juce::jmin (buttonEdge, area.getRight()));

    juce::MidiKeyboardComponent::drawWhiteNote (note, g, area, isDown, isOver, lineColour, textColour);
}
