#pragma once

#include "editor/mainpage/MainPageLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace drumsUI
{
/** One area of the main page (header, transport row, the grid's parts, status row): a component
    over its part of the page that places its controls from the page's layout. The places are
    written in page coordinates, as the layout gives them, and moved into the area's own. Its
    empty parts let clicks through to the page beneath, so that a click beside a control reaches
    the page as it would without the area. Message thread only. */
class MainPageArea : public juce::Component
{
public:
    MainPageArea();

    /** Takes the page's layout and moves the area to its place in it, given in page coordinates,
        inside a parent whose top left lies at parentOnPage; the area then lays out its controls
        even when its own bounds stayed the same. */
    void place (const MainPageLayout&, juce::Rectangle<int> onPage, juce::Point<int> parentOnPage = {});

    /** Where a component of this area lies in page coordinates. */
    juce::Rectangle<int> onPage (const juce::Component&) const;

protected:
    /** Places a control of the area at a rectangle in page coordinates. */
    void put (juce::Component&, juce::Rectangle<int> onPage) const;

    /** The layout of the last place. */
    MainPageLayout layout;

private:
    juce::Point<int> origin;

    JUCE_DECLARE_NON_COPYABLE (MainPageArea)
};
} // namespace drumsUI
