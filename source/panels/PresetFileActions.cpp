/*
 * Moves User presets and soundbanks to and from files. A button opens a file dialog, the chosen
 * file goes to importChosen() or to one of the two export handlers, and the result of the
 * processor's start call goes to started(). Both exports pass through exportAfterAsking(), which
 * may put a question before the write. importSoundbank, exportSoundbank and askToReplace are
 * callable members set in buildFileActions(), so that must run before a file is handled.
 */
#include "panels/PresetPanel.h"

#include "Plugin.h"
#include "content/library/PortableFiles.h"

namespace drumsUI
{
namespace
{
Radir::ReplaceOther asked (bool replaceOther)
{
    // Refuse is what the processor gets when no question was put to the user, so consent to
    // overwrite is never assumed.
    return replaceOther ? Radir::ReplaceOther::replace : Radir::ReplaceOther::refuse;
}
} // namespace

void PresetPanel::buildFileActions()
{
    importButton.setComponentID ("import-preset");
    importButton.setTooltip ("Import a .radizeved preset or .zodiruri soundbank, including embedded samples. Adds to User "
                             "without replacing existing presets or the current kit.");
    importButton.onClick = [this]
    {
        chooseFileToOpen (chooser, *this, "Import preset or soundbank", DialogFolder::documents, "*.radizeved;*.zodiruri",
                          whilePresent ([this] (const juce::File& file) { importChosen (file); }));
    };

    exportPresetButton.setComponentID ("export-preset");
    exportPresetButton.setTooltip ("Share the selected saved User preset as one .radizeved file. Includes its pattern, sounds, "
                                   "samples, waves, FX and modulation. Limit: 256 MiB unpacked. Trim edits keep complete "
                                   "originals embedded; samples longer than 30 seconds require version 0.7.1 or newer.");
    exportPresetButton.onClick = [this]
    {
        // Without a filled User preset selected, a click opens no dialog.
        if (! filledSelection())
            return;
        // The dialog's answer goes to the preset selected now, whatever is selected by then.
        const int slot = selectedEntry;
        // Characters that file names cannot hold are dropped, so a preset called "Kick/Snare" is
        // offered as "KickSnare" plus the extension.
        const auto initial = juce::File::createLegalFileName (savedName (slot)) + portableFiles::presetExtension;
        chooseFileToSave (chooser, *this, "Export ZURE DRUMS preset", DialogFolder::documents, initial, "*.radizeved",
                          whilePresent ([this, slot] (const juce::File& file) { exportPresetChosen (slot, file); }));
    };

    exportBankButton.setComponentID ("export-soundbank");
    exportBankButton.setTooltip ("Export every saved User preset as one .zodiruri soundbank, including samples, wavetables, "
                                 "patterns, FX and modulation. Save your current edits first. Limits: 256 MiB unpacked per "
                                 "preset, 1 GiB per bank, 99 User slots. Samples longer than 30 seconds require version "
                                 "0.7.1 or newer.");
    exportBankButton.onClick = [this]
    {
        chooseFileToSave (chooser, *this, "Export User soundbank", DialogFolder::documents,
                          juce::String ("My ZURE DRUMS soundbank") + portableFiles::soundbankExtension, "*.zodiruri", whilePresent ([this] (const juce::File& file) { exportBankChosen (file); }));
    };

    importSoundbank = [this] (const juce::File& bank) { return drums.startImportingUserPresets (bank); };
    exportSoundbank = [this] (const juce::File& chosen, bool replaceOther)
    {
        return drums.startExportingUserSoundbank (chosen, asked (replaceOther));
    };

    askToReplace = [this] (const juce::String& question, std::function<void()> replace)
    {
        // The box returns at once and the answer arrives later in the callback. Cancel gives 0, so
        // replace() runs only after the user has agreed.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Replace file?", question, "Replace", "Cancel",
                                            this, juce::ModalCallbackFunction::create ([replace] (int answer)
                                                                                       {
                                                                                           if (answer != 0)
                                                                                               replace();
                                                                                       }));
    };
}

FileCompletion PresetPanel::whilePresent (std::function<void (const juce::File&)> action)
{
    // A file dialog answers later, when the page may already be gone. Tying the action to the page
    // is what lets the lambdas above capture this.
    return whilePageExists (*this, std::move (action));
}

void PresetPanel::importChosen (const juce::File& file)
{
    // A folder, or a file that has vanished since it was picked, is ignored without a message.
    if (! file.existsAsFile())
        return;

    // The extension alone picks the route, and JUCE compares it without regard to case. Anything
    // that is not a soundbank is handed straight to the processor as a preset import.
    started (file.hasFileExtension (portableFiles::soundbankExtension) ? importSoundbank (file)
                                                                      : drums.startImportingUserPresets (file));
}

void PresetPanel::exportAfterAsking (const juce::File& chosen, const char* extension,
                                     std::function<void (bool replaceOther)> write)
{
    // With no other file in the way the write starts at once, and false keeps it from replacing
    // one.
    if (! Radir::exportReplacesOther (chosen, extension))
    {
        write (false);
        return;
    }

    // The dialog asked about the name as typed; the file that the extension makes of it is
    // another one, and the user has not agreed to lose it yet.
    const juce::Component::SafePointer<PresetPanel> alive (this);
    // Typing "Beats" can pass the dialog unasked while "Beats" plus the extension already exists,
    // and that full name is the one in the question. The callers' write lambdas hold a plain
    // pointer to this page, so alive must be tested before write is called. Both are captured by
    // value because this method has returned by the time the answer comes.
    askToReplace (Radir::replaceQuestion (Radir::exportTarget (chosen, extension)), [alive, write]
                  {
                      if (alive != nullptr)
                          write (true);
                  });
}

void PresetPanel::exportPresetChosen (int slot, const juce::File& chosen)
{
    // The slot is the one fixed when the dialog opened, not the current selection. It and the file
    // are copied into the lambda, which may run only after the question is answered.
    exportAfterAsking (chosen, portableFiles::presetExtension, [this, slot, chosen] (bool replaceOther)
    {
        started (drums.startExportingUserPreset (slot, chosen, asked (replaceOther)));
    });
}

void PresetPanel::exportBankChosen (const juce::File& chosen)
{
    exportAfterAsking (chosen, portableFiles::soundbankExtension, [this, chosen] (bool replaceOther)
    {
        // Goes through the member rather than straight to the processor, so whatever
        // exportSoundbank holds at that moment does the writing.
        started (exportSoundbank (chosen, replaceOther));
    });
}
} // namespace drumsUI
