/*
 * Wraps the assignments panel in a resizable window that hides on close, so the panel and its
 * polling carry on.
 */
#include "editor/MappingWindow.h"

#include "editor/look/FocusOutline.h"
#include "editor/MappingPanel.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
MappingWindow::MappingWindow (Radir& radir, juce::LookAndFeel& look)
    : juce::DocumentWindow ("MIDI & keyboard assignments", background, juce::DocumentWindow::closeButton), drums (radir)
{
    setLookAndFeel (&look);
    focusOutline::followTab (*this);
    setUsingNativeTitleBar (true);
    // The window owns the panel and deletes it; true makes the window follow the panel's size.
    setContentOwned (new MappingPanel (drums), true);
    setResizable (true, false);
    centreWithSize (660, 460);
    setVisible (true);
}

MappingWindow::~MappingWindow()
{
    // The look belongs to the caller, so the window lets go of it before its base classes are
    // destroyed.
    setLookAndFeel (nullptr);
}

void MappingWindow::closeButtonPressed()
{
    setVisible (false);
}
} // namespace drumsUI
