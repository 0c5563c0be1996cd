/*
 * Shows the framework's file choosers without blocking and passes the chosen file to a callback.
 * Both public choosers work out a start location and flags, then go through launch, which stores
 * the chooser in the caller's holder. The callback runs later on the message thread; one built by
 * whilePageExists checks first that its page is still there.
 */
#include "editor/look/FileDialog.h"

namespace drumsUI
{
namespace
{
// The holder has to outlive the call, because destroying the chooser ends its dialog. Assigning a
// new chooser destroys the one held before.
void launch (std::unique_ptr<juce::FileChooser>& holder, juce::Component& page, const juce::String& title,
             const juce::File& start, const juce::String& patterns, int flags, FileCompletion completion)
{
    const bool native = juce::JUCEApplicationBase::isStandaloneApp();
    holder = std::make_unique<juce::FileChooser> (title, start, patterns, native, false, &page);
    holder->launchAsync (flags, [completion = std::move (completion)] (const juce::FileChooser& chooser)
                         {
                             // Calling an empty std::function would throw, so a caller may pass
                             // none.
                             if (completion)
                                 completion (chooser.getResult());
                         });
}
} // namespace

FileCompletion whilePageExists (juce::Component& page, std::function<void (const juce::File&)> action)
{
    // The SafePointer turns null when the page is deleted, so the callback may outlive the page.
    return [alive = juce::Component::SafePointer<juce::Component> (&page), action = std::move (action)] (const juce::File& file)
    {
        if (alive != nullptr && file != juce::File())
            action (file);
    };
}

void chooseFileToOpen (std::unique_ptr<juce::FileChooser>& holder, juce::Component& page, const juce::String& title,
                       DialogFolder folder, const juce::String& patterns, FileCompletion completion)
{
    launch (holder, page, title, dialogFolder (folder), patterns,
            juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, std::move (completion));
}

void chooseFileToSave (std::unique_ptr<juce::FileChooser>& holder, juce::Component& page, const juce::String& title,
                       DialogFolder folder, const juce::String& fileName, const juce::String& patterns,
                       FileCompletion completion)
{
    // The start location is a file, not a folder, which is how the dialog gets its suggested name.
    launch (holder, page, title, dialogFolder (folder).getChildFile (fileName), patterns,
            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                | juce::FileBrowserComponent::warnAboutOverwriting,
            std::move (completion));
}
} // namespace drumsUI
