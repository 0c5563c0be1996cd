/*
 * Opens an asynchronous file chooser and hands its result to the completion.
 */
#include "editor/FileDialog.h"

namespace drumsUI
{
void chooseFileToOpen (std::unique_ptr<juce::FileChooser>& holder, juce::Component& page,
                       const juce::String& title, const juce::String& patterns, FileCompletion completion)
{
    const bool native = juce::JUCEApplicationBase::isStandaloneApp();
    // The chooser has to outlive this call, so the caller's holder owns it; a further call with
    // the same holder destroys the earlier chooser.
    holder = std::make_unique<juce::FileChooser> (title, juce::File(), patterns, native, false, &page);
    holder->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [completion = std::move (completion)] (const juce::FileChooser& chooser)
                         {
                             // After a cancel the result is an empty File, which the completion
                             // has to expect.
                             if (completion)
                                 completion (chooser.getResult());
                         });
}
} // namespace drumsUI
