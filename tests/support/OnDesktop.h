#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows a top-level component as a real window on the test display for as long as it lives, so
    that mouse and key events reach it through its window as they would from a user. */
class OnDesktop
{
public:
    explicit OnDesktop (juce::Component& window, juce::Point<int> topLeft = { 40, 40 });
    ~OnDesktop();

    juce::ComponentPeer& peer() const;

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (OnDesktop)
};
