#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Records, while it lives, every area of a component that asks to be repainted, its children's
    requests included (in the component's coordinates). It replaces the component's cached image,
    so the component must not be painted meanwhile. */
class RepaintLog
{
public:
    explicit RepaintLog (juce::Component&);
    ~RepaintLog();

    const std::vector<juce::Rectangle<int>>& areas() const { return recorded; }
    int count() const { return (int) recorded.size(); }
    void clear() { recorded.clear(); }

    /** The recorded areas, for failure messages. */
    juce::String describe() const;

    /** True when every recorded area lies within one of the allowed ones. */
    bool onlyWithin (const std::vector<juce::Rectangle<int>>& allowed) const;

private:
    struct Recorder;

    juce::Component& component;
    std::vector<juce::Rectangle<int>> recorded;

    JUCE_DECLARE_NON_COPYABLE (RepaintLog)
};
