#include "editor/ZurePianoWindow.h"

#include "editor/Palette.h"
#include "engine/sequencer/ZurePianoEvents.h"

ZurePianoWindow::ZurePianoWindow (ZurePianoEvents& ring)
    : juce::DocumentWindow ("ZURE DRUMS piano", drumsUI::panel, juce::DocumentWindow::closeButton), events (ring)
{
    centreWithSize (800, 186);
}

void ZurePianoWindow::release()
{
    events.forget();
    setVisible (false);
}

void ZurePianoWindow::closeButtonPressed()
{
    release();
}
