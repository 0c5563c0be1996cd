#include "editor/look/TextColour.h"

namespace drumsUI
{
void setTextColourIfChanged (juce::Label& label, juce::Colour colour)
{
    // The property the framework keeps the colour in, named once. Were its naming ever another,
    // the colour would only be set on every call, as without this check.
    static const juce::Identifier textColour ("jcclr_" + juce::String::toHexString (juce::Label::textColourId));
    const auto* shown = label.getProperties().getVarPointer (textColour);
    if (shown != nullptr && (int) *shown == (int) colour.getARGB())
        return;
    label.setColour (juce::Label::textColourId, colour);
}
} // namespace drumsUI
