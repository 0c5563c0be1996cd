#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace drumsUI
{
/** Tab order of the main page: the framework's order (area by area, each area's controls by
    position), except that the lane heads and the cells go row by row, each row's cells before
    its lane head, so that Tab walks the grid one drum at a time. Message thread only. */
class MainPageFocusOrder : public juce::KeyboardFocusTraverser
{
public:
    /** rowAreas: the areas whose controls are ordered together by their place on the page. */
    MainPageFocusOrder (const juce::Component& page, std::vector<const juce::Component*> rowAreas);

    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    juce::Component* getDefaultComponent (juce::Component* parent) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

private:
    juce::Component* neighbour (juce::Component* current, int direction);
    bool inRows (const juce::Component*) const;

    const juce::Component& page;
    std::vector<const juce::Component*> rowAreas;
};
} // namespace drumsUI
