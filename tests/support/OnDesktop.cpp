#include "support/OnDesktop.h"

#include "support/FrameworkXEvents.h"

OnDesktop::OnDesktop (juce::Component& window, juce::Point<int> topLeft)
    : component (window)
{
    component.setTopLeftPosition (topLeft);
    component.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    component.setVisible (true);

    // The window manager maps and focuses a new window asynchronously; key tests need both, so
    // wait (bounded) for the server to report the window focused.
    auto& shown = peer();
    for (int attempt = 0; attempt < 500 && ! shown.isFocused(); ++attempt)
    {
        shown.grabFocus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    // The loop's own focus queries take in the window's focus-in without handling it; handled
    // later, it would move the keyboard focus in the middle of a test.
    settleFrameworkXEvents (shown);
}

OnDesktop::~OnDesktop()
{
    component.removeFromDesktop();
}

juce::ComponentPeer& OnDesktop::peer() const
{
    auto* p = component.getPeer();
    jassert (p != nullptr);
    return *p;
}
