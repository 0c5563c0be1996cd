#include "editor/look/HoverTooltips.h"

namespace drumsUI
{
HoverTooltips::HoverTooltips (juce::Component& ownerIn, int delay)
    : owner (ownerIn), delayMs (delay)
{
    owner.addComponentListener (this);
    listenToWindow();
}

HoverTooltips::~HoverTooltips()
{
    stopTimer();
    if (listened != nullptr)
        listened->removeMouseListener (this);
    owner.removeComponentListener (this);
    tips.reset();
}

void HoverTooltips::componentParentHierarchyChanged (juce::Component&)
{
    listenToWindow();
}

void HoverTooltips::listenToWindow()
{
    // The window's whole content, the owner's parents and siblings included, shows the owner's tips.
    auto* top = owner.getTopLevelComponent();
    if (top == listened.getComponent())
        return;
    if (listened != nullptr)
        listened->removeMouseListener (this);
    listened = top;
    top->addMouseListener (this, true);
}

void HoverTooltips::wake()
{
    lastMouseEventMs = juce::Time::getApproximateMillisecondCounter();
    if (tips == nullptr)
    {
        // The tooltip window hears this event's successors itself, as a global mouse listener.
        tips = std::make_unique<juce::TooltipWindow> (&owner, delayMs);
        startTimer (500);
    }
}

void HoverTooltips::timerCallback()
{
    if (tips->isVisible())
        return;
    const bool mouseAway = listened == nullptr || ! listened->isMouseOver (true);
    const bool still = juce::Time::getApproximateMillisecondCounter() - lastMouseEventMs > (juce::uint32) lingerMs();
    if (mouseAway || still)
    {
        stopTimer();
        tips.reset();
    }
}
} // namespace drumsUI
