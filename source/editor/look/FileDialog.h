#pragma once

#include "editor/look/DialogFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace drumsUI
{
/** What a page does with the file a dialog returned: an existing file, or an empty File when the
    user cancelled. A page builds it at the moment of the press, so that it acts on what was
    selected then, and makes it do nothing once the page is gone. */
using FileCompletion = std::function<void (const juce::File&)>;

/** The completion every page hands a dialog: it runs the action with the chosen file while the
    page still exists, and does nothing for a cancelled dialog (no file) or a page already gone.
    The action may use the page freely. */
FileCompletion whilePageExists (juce::Component& page, std::function<void (const juce::File&)> action);

/** Opens a dialog for choosing one existing file, asynchronously, with the page as parent,
    showing the folder (see dialogFolder). It replaces (and so closes) the dialog the holder kept
    before. The operating system's dialog is used in the standalone application, the framework's
    own inside a host. */
void chooseFileToOpen (std::unique_ptr<juce::FileChooser>& holder, juce::Component& page, const juce::String& title,
                       DialogFolder, const juce::String& patterns, FileCompletion);

/** Opens a dialog for choosing where to save a file, asynchronously, offering the file name in
    the folder (see dialogFolder), asking before it overwrites one. It replaces the dialog the
    holder kept before, and is the operating system's in the standalone application, the
    framework's own inside a host. */
void chooseFileToSave (std::unique_ptr<juce::FileChooser>& holder, juce::Component& page, const juce::String& title,
                       DialogFolder, const juce::String& fileName, const juce::String& patterns, FileCompletion);
} // namespace drumsUI
