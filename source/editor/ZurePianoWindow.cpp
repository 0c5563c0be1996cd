/*
 * Hosts the piano panel in a natively titled window and leads hiding, closing and deactivation to
 * letGo, which has the panel release its notes.
 */
#include "editor/ZurePianoWindow.h"

#include "editor/ZurePianoPanel.h"

ZurePianoWindow::ZurePianoWindow (ZurePianoEvents& events, const juce::String& title)
    : juce::DocumentWindow (title + " / Piano", juce::Colour (0xff101720), juce::DocumentWindow::closeButton)
{
    setComponentID ("musical-piano-window");
    setUsingNativeTitleBar (true);
    panel = new ZurePianoPanel (events);
    // The window owns the panel from here on, and the member is just a plain pointer to it.
    // Passing true makes the window follow the panel's size.
    setContentOwned (panel, true);
    setResizable (true, false);
    setResizeLimits (560, 186, 1500, 300);
    centreWithSize (800, 186);
}

void ZurePianoWindow::release()
{
    letGo();
    setVisible (false);
}

void ZurePianoWindow::letGo()
{
    // The content goes before the window itself while the window is torn down.
    if (panel != nullptr && getContentComponent() == panel)
        panel->releaseAll();
}

void ZurePianoWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    if (! isVisible())
        letGo();
}

void ZurePianoWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    if (! isActiveWindow())
        letGo();
}

void ZurePianoWindow::closeButtonPressed()
{
    release();
}
