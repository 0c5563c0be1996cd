#include "support/OnDesktop.h"

OnDesktop::OnDesktop (juce::Component& window, juce::Point<int> topLeft)
    : component (window)
{
    component.setTopLeftPosition (topLeft);
    component.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    component.setVisible (true);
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
