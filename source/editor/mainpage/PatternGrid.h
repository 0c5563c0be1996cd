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

    EditorContent& page;
    StepButton cells[numVoices][MainPageLayout::columnCount];
    std::array<juce::Label, MainPageLayout::columnCount> stepLabels;

private:
    JUCE_DECLARE_NON_COPYABLE (PatternGrid)
};
} // namespace drumsUI
