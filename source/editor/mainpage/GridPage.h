#pragma once

#include "editor/mainpage/MainPageArea.h"

class EditorContent;

namespace drumsUI
{
/** The beat grid's page in the shared page area: holds the grid toolbar, the lane heads, the
    cells, the bottom bar and the inspector, places them from the page's layout and draws the two
    cards behind them with the lane highlights, the lane bars and the column headings. */
class GridPage : public MainPageArea
{
public:
    explicit GridPage (EditorContent&);

    void resized() override;
    void paint (juce::Graphics&) override;

    EditorContent& page;

private:
    void paintLanes (juce::Graphics&);

    JUCE_DECLARE_NON_COPYABLE (GridPage)
};
} // namespace drumsUI
