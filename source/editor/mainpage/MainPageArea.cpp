#include "editor/mainpage/MainPageArea.h"

namespace drumsUI
{
MainPageArea::MainPageArea()
{
    setInterceptsMouseClicks (false, true);

    // An area draws only inside itself; unclipped, its controls' edges are drawn as they would be
    // straight on the page, also at scales where the area's edges fall between pixels.
    setPaintingIsUnclipped (true);
}

void MainPageArea::place (const MainPageLayout& newLayout, juce::Rectangle<int> areaOnPage, juce::Point<int> parentOnPage)
{
    layout = newLayout;
    origin = areaOnPage.getPosition();
    // The framework lays out only on a change of size; the controls may move without one.
    const bool sizeChanges = areaOnPage.getWidth() != getWidth() || areaOnPage.getHeight() != getHeight();
    setBounds (areaOnPage - parentOnPage);
    if (! sizeChanges)
        resized();
}

juce::Rectangle<int> MainPageArea::onPage (const juce::Component& component) const
{
    return component.getBounds() + origin;
}

void MainPageArea::put (juce::Component& component, juce::Rectangle<int> areaOnPage) const
{
    component.setBounds (areaOnPage - origin);
}
} // namespace drumsUI
