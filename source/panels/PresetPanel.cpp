#include "panels/PresetPanel.h"

#include "Plugin.h"

namespace drumsUI
{
PresetPanel::PresetPanel (Radir& radir) : drums (radir)
{
    undoLoadButton.setComponentID ("preset-undo");
    undoLoadButton.setEnabled (false);
    addAndMakeVisible (undoLoadButton);
}

void PresetPanel::refresh()
{
    undoLoadButton.setEnabled (undoLoadKit.isValid());
}
} // namespace drumsUI
