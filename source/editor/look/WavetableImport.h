#pragma once

#include "editor/look/FileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Radir;

namespace drumsUI
{
/** Fills a frame-size chooser: the automatic item (ID 1) first, then 32 to 2048 samples per frame,
    each with its size as ID; the automatic item is selected. */
void addFrameSizes (juce::ComboBox&, const juce::String& automatic, const juce::String& suffix);

/** The frame size that a chooser filled by addFrameSizes asks for: 0 (found from the file) for the
    automatic item, else the size. */
int chosenFrameSize (const juce::ComboBox&);

/** What an import reports to its page: the voice, the file, whether the voice took it, and else
    the processor's sentence saying why not. */
using WavetableImported = std::function<void (int voice, const juce::File&, bool imported, const juce::String& error)>;

/** The completion of a wavetable dialog opened on the page: it imports a chosen file into the
    voice with the frame size given now, whatever is selected by the time the user picks it, and
    reports. It does nothing when the dialog was cancelled or the page is gone. */
FileCompletion wavetableImport (juce::Component& page, Radir&, int voice, int frameSize, WavetableImported report);
} // namespace drumsUI
