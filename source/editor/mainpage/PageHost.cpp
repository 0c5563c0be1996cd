/*
 * Keeps one slot per page and switches between them by visibility, so hidden pages keep the full
 * size and need no layout when shown. The slots are plain pointers and do not own their
 * components.
 */
#include "editor/mainpage/PageHost.h"

namespace drumsUI
{
PageHost::PageHost()
{
    setComponentID ("page-area");
    setInterceptsMouseClicks (false, true);
    setPaintingIsUnclipped (true);
}

void PageHost::add (MainPage page, juce::Component& component)
{
    pages[(size_t) page] = &component;
    addChildComponent (component);
    component.setBounds (getLocalBounds());
}

// Empty slots are skipped; asking for a page that was not added hides all the others.
void PageHost::show (MainPage page)
{
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] != nullptr)
            pages[i]->setVisible (i == (size_t) page);
}

juce::Component* PageHost::pageFor (MainPage page) const noexcept
{
    return pages[(size_t) page];
}

void PageHost::resized()
{
    for (auto* page : pages)
        if (page != nullptr)
            page->setBounds (getLocalBounds());
}
} // namespace drumsUI
