#pragma once

#include "support/EditorFixture.h"
#include "support/ParameterProbe.h"

#include <initializer_list>
#include <utility>

/** A page of the main page on screen at the design size, as the user reaches it. */
class PageOnScreen : public EditorFixture
{
protected:
    explicit PageOnScreen (MainPage pageShown) : page (pageShown) {}

    void SetUp() override
    {
        open (true);
        editor->content.setPage (page);
        editor->content.timerCallback();
    }

    /** Selects a voice as a click on its lane would, then refreshes. */
    void select (int voice)
    {
        editor->content.select (voice, 0, false);
        editor->content.timerCallback();
    }

    /** Sets fields of a voice as a host would, then refreshes. */
    void set (int voice, std::initializer_list<std::pair<const char*, float>> fields)
    {
        for (const auto& [field, value] : fields)
            probe.set (Radir::id (voice, field), value);
        editor->content.timerCallback();
    }

    const MainPage page;
    ParameterProbe probe { radir->parameters };
};
