#include "panels/PresetPanel.h"

#include "Plugin.h"
#include "content/PortableFiles.h"

namespace drumsUI
{
namespace
{
Radir::ReplaceOther asked (bool replaceOther)
{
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
        if (! filledSelection())
            return;
        // The dialog's answer goes to the preset selected now, whatever is selected by then.
        const int slot = selectedEntry;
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

    importSoundbank = [this] (const juce::File& bank, juce::String& error, int& firstSlot)
    {
        return drums.importUserSoundbank (bank, error, firstSlot);
    };
    exportSoundbank = [this] (const juce::File& chosen, juce::String& error, int& count, bool replaceOther)
    {
        return drums.exportUserSoundbank (chosen, error, count, asked (replaceOther));
    };

    askToReplace = [this] (const juce::String& question, std::function<void()> replace)
    {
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
    return whilePageExists (*this, std::move (action));
}

void PresetPanel::importChosen (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    juce::String error;
    int firstSlot = -1, count = 1;
    if (file.hasFileExtension (portableFiles::soundbankExtension))
        count = importSoundbank (file, error, firstSlot);
    else
        firstSlot = drums.importUserPreset (file, error);

    if (firstSlot < 0 || count <= 0)
    {
        report ("Import failed: " + error);
        return;
    }

    showUserEntry (firstSlot);
    report (count == 1 ? "Imported " + savedName (firstSlot) + " into User. Choose Load preset to hear it."
                       : "Imported " + juce::String (count) + " presets into User. Existing presets kept.");
}

void PresetPanel::exportAfterAsking (const juce::File& chosen, const char* extension,
                                     std::function<void (bool replaceOther)> write)
{
    if (! Radir::exportReplacesOther (chosen, extension))
    {
        write (false);
        return;
    }

    // The dialog asked about the name as typed; the file that the extension makes of it is
    // another one, and the user has not agreed to lose it yet.
    const juce::Component::SafePointer<PresetPanel> alive (this);
    askToReplace (Radir::replaceQuestion (Radir::exportTarget (chosen, extension)), [alive, write]
                  {
                      if (alive != nullptr)
                          write (true);
                  });
}

void PresetPanel::exportPresetChosen (int slot, const juce::File& chosen)
{
    exportAfterAsking (chosen, portableFiles::presetExtension, [this, slot, chosen] (bool replaceOther)
    {
        juce::String error;
        if (drums.exportUserPreset (slot, chosen, error, asked (replaceOther)))
            report ("Preset exported with all embedded audio.");
        else
            report ("Export failed: " + error);
    });
}

void PresetPanel::exportBankChosen (const juce::File& chosen)
{
    exportAfterAsking (chosen, portableFiles::soundbankExtension, [this, chosen] (bool replaceOther)
    {
        juce::String error;
        int count = 0;
        if (exportSoundbank (chosen, error, count, replaceOther))
            report ("Exported " + juce::String (count) + " User presets with all embedded audio.");
        else
            report ("Soundbank export failed: " + error);
    });
}
} // namespace drumsUI
