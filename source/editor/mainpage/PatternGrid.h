#pragma once

#include "editor/mainpage/MainPageArea.h"
#include "editor/mainpage/PageWidgets.h"
#include "editor/mainpage/PatternPages.h"
#include "editor/mainpage/StepButton.h"
#include "engine/MachineSize.h"

#include <array>

class EditorContent;

namespace drumsUI
{
/** The cells of the beat grid, 12 voices by 16 columns of the pattern page on show, and the
    column numbers above them. The same cells serve every pattern page. */
class PatternGrid : public MainPageArea
{
public:
    explicit PatternGrid (EditorContent&);

    void resized() override;

    /** Colours the column number of the playing step, or none for -1; the labels change only when
        the column does, since a colour costs a lookup in the framework's string pool. */
    void markPlayheadColumn (int column);

    EditorContent& page;
    StepButton cells[numVoices][MainPageLayout::columnCount];
    std::array<juce::Label, MainPageLayout::columnCount> stepLabels;

private:
    int markedColumn = -2; // none coloured yet

    JUCE_DECLARE_NON_COPYABLE (PatternGrid)
};
} // namespace drumsUI
