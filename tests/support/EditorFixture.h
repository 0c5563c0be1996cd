#pragma once

#include "Plugin.h"
#include "editor/Editor.h"
#include "support/ComponentSearch.h"
#include "support/OnDesktop.h"
#include "support/SyntheticInput.h"

#include <gtest/gtest.h>

#include <memory>

/** A fresh processor with its editor window, optionally shown on the test display; the window's
    timers are not relied on (tests call timerCallback themselves). */
class EditorFixture : public ::testing::Test
{
protected:
    void TearDown() override;

    /** Opens the window (at the processor's stored size); with onScreen it becomes a real window. */
    Editor& open (bool onScreen = false);
    void close();

    /** A fresh processor in place of this one; the window closes first, since a host never deletes
        a processor while its editor lives (the editor reads the processor until its last moment). */
    Radir& replaceProcessor();

    /** The component with this ID inside the window, failing the test when it is missing. */
    template <typename ComponentType = juce::Component>
    ComponentType& find (const juce::String& componentID)
    {
        auto* found = findAs<ComponentType> (*editor, componentID);
        if (found == nullptr)
        {
            ADD_FAILURE() << "no " << componentID << " among " << componentIds (*editor).joinIntoString (", ");
            throw std::runtime_error ("missing component");
        }
        return *found;
    }

    /** Where a component of the open main page lies in the page's own coordinates, whichever of
        the page's areas holds it. */
    juce::Rectangle<int> onPage (const juce::Component&) const;

    /** The component shows on the open main page: it and everything between it and the page are
        visible (the page itself need not be on a screen). */
    bool shownOnPage (const juce::Component&) const;

    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    std::unique_ptr<Editor> editor;
    std::unique_ptr<OnDesktop> shown;
    SyntheticInput input;
};
