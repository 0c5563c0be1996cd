#pragma once

#include "editor/mainpage/MainPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace drumsUI
{
/** The main page's shared page area: holds the beat grid and the six panels, gives each of them
    its whole area and shows exactly one. Clicks on its empty parts reach the main page beneath,
    as they would without it. Message thread only. */
class PageHost : public juce::Component
{
public:
    static constexpr int pageCount = 7;

    PageHost();

    /** Adds a page, hidden; pages are stacked in the order they are added. */
    void add (MainPage, juce::Component&);

    /** Shows this page and hides every other. */
    void show (MainPage);

    juce::Component* pageFor (MainPage) const noexcept;

    void resized() override;

private:
    std::array<juce::Component*, pageCount> pages {};

    JUCE_DECLARE_NON_COPYABLE (PageHost)
};
} // namespace drumsUI
