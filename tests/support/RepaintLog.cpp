/*
 * JUCE hands a component's repaint requests to its cached image first, so a Recorder installed in
 * that place can append their areas to the log. The component must outlive the log, whose
 * destructor still calls it.
 */
#include "support/RepaintLog.h"

struct RepaintLog::Recorder : juce::CachedComponentImage
{
    Recorder (RepaintLog& owner, juce::Component& watched) : log (owner), component (watched) {}

    void paint (juce::Graphics&) override {}

    bool invalidateAll() override
    {
        log.recorded.push_back (component.getLocalBounds());
        // False ends the request here, so it goes no further up to the parent or the window.
        return false;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        log.recorded.push_back (area);
        return false;
    }

    void releaseResources() override {}

    RepaintLog& log;
    juce::Component& component;
};

RepaintLog::RepaintLog (juce::Component& watched) : component (watched)
{
    // The component owns the Recorder from here on and deletes it when the destructor sets a null
    // image.
    component.setCachedComponentImage (new Recorder (*this, component));
    recorded.clear(); // the component repaints itself when its image is replaced
}

RepaintLog::~RepaintLog()
{
    component.setCachedComponentImage (nullptr);
}

bool RepaintLog::onlyWithin (const std::vector<juce::Rectangle<int>>& allowed) const
{
    // An area that straddles two allowed regions fails even if they cover it together; an empty
    // log passes.
    for (const auto& area : recorded)
    {
        bool inside = false;
        for (const auto& region : allowed)
            inside = inside || region.contains (area);
        if (! inside)
            return false;
    }
    return true;
}

juce::String RepaintLog::describe() const
{
    juce::StringArray texts;
    for (const auto& area : recorded)
        texts.add ("(" + area.toString() + ")");
    return texts.joinIntoString (" ");
}
