/*
 * Carries presets and soundbanks from one User library to another and checks status text,
 * selection, files on disk and the question asked before another file is replaced. The tests save
 * through the fixture's browser, hand a path to the page's "chosen" handlers where a file dialog
 * would, then call finishFileJob. That call waits for the worker and gives the outcome to the
 * page, so labels, rows and files are read only after it. Two tests swap the page's soundbank
 * callbacks for stubs that fill in the processor's PresetFileOutcome themselves.
 */
#include "panels/PresetBrowserFixture.h"
#include "support/FolderBytes.h"
#include "support/TestAudioFiles.h"
#include "support/UserLibraryFolder.h"

using drumsUI::PresetPanel;

/** A browser on a shared User library, with a folder for preset files and a second instance on a
    library of its own that receives what the first exports. The question before replacing
    another file is answered by the test. */
class PresetFiles : public PresetBrowser
{
protected:
    PresetFiles()
    {
        radir->enableSharedUserPresets (disk.folder);
        receiver->enableSharedUserPresets (receiverDisk.folder);
        // Both pages share one answer. The handler reads agree when the question comes, so a test
        // can change its mind between two exports, and a refusal simply drops the replace
        // callback.
        for (auto* browser : { panel.get(), receiverPanel.get() })
            browser->askToReplace = [this] (const juce::String& question, std::function<void()> replace)
            {
                questions.add (question);
                if (agree)
                    replace();
            };
    }

    // Sets swing first so that the stored preset carries a value a later load can recognise.
    // Waiting for the job inside saveNow lets calls follow each other; in an empty library they
    // fill slots 0, 1 and so on.
    void save (const juce::String& name, float swing)
    {
        probe.set ("swing", swing);
        typeName (name);
        saveNow (false);
    }

    UserLibraryFolder disk, receiverDisk;
    testAudio::Folder files;
    // Declared after the folders and before its page: members are destroyed in reverse, so the
    // page goes first, then the processor it refers to, then the folders.
    std::unique_ptr<Radir> receiver = std::make_unique<Radir>();
    std::unique_ptr<PresetPanel> receiverPanel = std::make_unique<PresetPanel> (*receiver);
    juce::StringArray questions;
    bool agree = false;
};

TEST_F (PresetFiles, anExportedPresetImportsIntoAnotherLibraryUnderItsFileName)
{
    // Two presets with different swing values show that the export takes the entry it was given.
    // Had it taken "Other", the load at the end would read 0.1 and not 0.3.
    save ("Groove", 0.3f);
    save ("Other", 0.1f);

    // A name typed with another extension still writes a preset file.
    panel->exportPresetChosen (0, files.file ("Groove.txt"));
    finishFileJob (*panel);
    EXPECT_EQ (status(), "Preset exported with all embedded audio.");
    const auto written = files.file ("Groove.radizeved");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_FALSE (files.file ("Groove.txt").exists());

    receiverPanel->importChosen (written);
    finishFileJob (*receiverPanel);
    EXPECT_EQ (receiverPanel->statusLabel.getText(), "Imported Groove into User. Choose Load preset to hear it.");
    EXPECT_TRUE (receiverPanel->userMode());
    EXPECT_EQ (receiverPanel->selectedEntry, 0);
    EXPECT_EQ (receiver->parameters.state["kitName"].toString(), "INIT") << "an import leaves the current kit alone";

    // Loading is a separate step after the import. Reading the swing back from the receiver's own
    // parameters shows that the contents travelled, not just the name.
    receiverPanel->load (true);
    EXPECT_NEAR (ParameterProbe (receiver->parameters) ("swing"), 0.3f, 1e-6f);
}

TEST_F (PresetFiles, aSoundbankCarriesEveryUserPresetIntoAnotherLibrary)
{
    save ("First", 0.2f);
    save ("Second", 0.4f);

    panel->exportBankChosen (files.file ("Both"));
    finishFileJob (*panel);
    EXPECT_EQ (status(), "Exported 2 User presets with all embedded audio.");
    const auto bank = files.file ("Both.zodiruri");
    ASSERT_TRUE (bank.existsAsFile());

    // The same handler takes both kinds of file. The receiver's library is empty, so the two
    // presets land in slots 0 and 1, and the label of slot 1 counts from one: "User 02".
    receiverPanel->importChosen (bank);
    finishFileJob (*receiverPanel);
    EXPECT_EQ (receiverPanel->statusLabel.getText(), "Imported 2 presets into User. Existing presets kept.");
    EXPECT_EQ (receiverPanel->rows, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (receiverPanel->getNameForRow (1), "User 02 - Second");
}

TEST_F (PresetFiles, aSoundbankImportSelectsItsFirstPresetAndSaysHowManyCame)
{
    // The bank operations stand in for the processor's: they fill free slots as a bank would.
    juce::File opened;
    int presetsInBank = 2;
    // The stub holds this test's locals by reference, so it may run only while the test body does.
    // It reads presetsInBank at each call, which lets the second import bring a different number.
    receiverPanel->importSoundbank = [&] (const juce::File& bank)
    {
        opened = bank;
        Radir::PresetFileOutcome outcome { Radir::PresetFileOutcome::Operation::import, true };
        for (int i = 0; i < presetsInBank; ++i)
        {
            const int slot = receiver->saveUserPreset (-1, "Bank preset " + juce::String (i + 1));
            // Keeps the first slot filled and ignores later ones, because the page selects
            // outcome.slot. A bank of two going to slots 0 and 1 reports 0.
            outcome.slot = outcome.slot < 0 ? slot : outcome.slot;
        }
        outcome.count = presetsInBank;
        receiver->presetFileOutcome = outcome;
        return true;
    };

    const auto bank = files.file ("Two.zodiruri");
    ASSERT_TRUE (bank.replaceWithText ("a bank"));
    receiverPanel->importChosen (bank);
    finishFileJob (*receiverPanel);
    EXPECT_EQ (opened, bank);
    EXPECT_EQ (receiverPanel->statusLabel.getText(), "Imported 2 presets into User. Existing presets kept.");
    EXPECT_TRUE (receiverPanel->userMode());
    EXPECT_EQ (receiverPanel->rows, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (receiverPanel->selectedEntry, 0);

    // A bank of one is announced by the preset's name instead of a count. Slots 0 and 1 are taken
    // by the first import, so this preset goes to slot 2 and is selected there.
    presetsInBank = 1;
    receiverPanel->importChosen (bank);
    finishFileJob (*receiverPanel);
    EXPECT_EQ (receiverPanel->statusLabel.getText(), "Imported Bank preset 1 into User. Choose Load preset to hear it.");
    EXPECT_EQ (receiverPanel->selectedEntry, 2);

    // A bank export writes what the operation counted.
    save ("First", 0.2f);
    save ("Second", 0.4f);
    panel->exportSoundbank = [this] (const juce::File& chosen, bool)
    {
        // exportTarget turns "Both" into "Both.zodiruri", the file checked below. The 2 in the
        // status comes from the outcome's last field.
        const bool written = Radir::exportTarget (chosen, ".zodiruri").replaceWithText ("a bank");
        radir->presetFileOutcome = Radir::PresetFileOutcome { Radir::PresetFileOutcome::Operation::exportBank, written, -1, 2 };
        return true;
    };
    panel->exportBankChosen (files.file ("Both"));
    finishFileJob (*panel);
    EXPECT_EQ (status(), "Exported 2 User presets with all embedded audio.");
    EXPECT_TRUE (files.file ("Both.zodiruri").existsAsFile());
}

TEST_F (PresetFiles, aRefusedImportReportsWhyAndLeavesTheLibraryByteIdentical)
{
    save ("Keep", 0.2f);
    const auto before = folderBytes (disk.folder);

    juce::MemoryBlock junk;
    // The length is passed explicitly so that the closing zero byte is kept; 4096 rounds of 4
    // bytes make 16384.
    for (int i = 0; i < 4096; ++i)
        junk.append ("\x78\x9c\xff\x00", 4);
    for (const juce::String name : { "Broken.radizeved", "Empty.radizeved", "Broken.zodiruri" })
    {
        const auto file = files.file (name);
        EXPECT_TRUE (name.startsWith ("Empty") ? file.create().wasOk() : file.replaceWithData (junk.getData(), junk.getSize()));
        // Cleared in each round so that the size check counts this import's message alone, without
        // those of the save or the earlier files.
        statuses.clear();
        panel->importChosen (file);
        finishFileJob (*panel);
        ASSERT_EQ (statuses.size(), 1) << name;
        EXPECT_TRUE (statuses[0].startsWith ("Import failed: ")) << statuses[0];
        EXPECT_GT (statuses[0].length(), juce::String ("Import failed: ").length()) << name;
        EXPECT_EQ (folderBytes (disk.folder), before) << name;
    }
    EXPECT_EQ (panel->rows, std::vector<int> { 0 });

    // A cancelled dialog, or one that answers after the page closed, does nothing.
    statuses.clear();
    // The inner lambda dereferences panel, which is null after the reset below, so the wrapper
    // must not call it once the page is gone. An empty juce::File is what a cancelled chooser
    // gives.
    const auto fromDialog = panel->whilePresent ([this] (const juce::File& file) { panel->importChosen (file); });
    fromDialog (juce::File());
    EXPECT_TRUE (statuses.isEmpty());
    panel.reset();
    fromDialog (files.file ("Broken.radizeved"));
    EXPECT_TRUE (statuses.isEmpty());
}

TEST_F (PresetFiles, anExportAsksBeforeItsExtensionMakesItReplaceAnotherFile)
{
    save ("Groove", 0.3f);
    const auto old = files.file ("Groove.radizeved");
    ASSERT_TRUE (old.replaceWithText ("older work"));
    statuses.clear();

    // The dialog asked about "Groove"; the export would write "Groove.radizeved".
    agree = false;
    panel->exportPresetChosen (0, files.file ("Groove"));
    finishFileJob (*panel);
    // Exactly one question, and it names the file that would really be written, extension
    // included.
    EXPECT_EQ (questions, juce::StringArray (Radir::replaceQuestion (old)));
    EXPECT_EQ (old.loadFileAsString(), "older work");
    EXPECT_TRUE (statuses.isEmpty());

    agree = true;
    panel->exportPresetChosen (0, files.file ("Groove"));
    finishFileJob (*panel);
    EXPECT_EQ (status(), "Preset exported with all embedded audio.");
    EXPECT_NE (old.loadFileAsString(), "older work");

    // The file the dialog itself asked about needs no second question.
    questions.clear();
    panel->exportPresetChosen (0, old);
    finishFileJob (*panel);
    EXPECT_TRUE (questions.isEmpty());

    // The soundbank export asks the same way, and hears the answer.
    juce::Array<bool> replaceAgreed;
    panel->exportSoundbank = [&] (const juce::File&, bool replaceOther)
    {
        replaceAgreed.add (replaceOther);
        radir->presetFileOutcome = Radir::PresetFileOutcome { Radir::PresetFileOutcome::Operation::exportBank, true, -1, 1 };
        return true;
    };
    const auto bank = files.file ("Bank.zodiruri");
    ASSERT_TRUE (bank.replaceWithText ("older bank"));
    // The refusal never reaches the stub and the agreement arrives as true. The third export names
    // the existing bank itself, so it asks nothing and passes false: two questions, but flags of
    // true and false.
    for (const bool answer : { false, true })
    {
        agree = answer;
        panel->exportBankChosen (files.file ("Bank"));
        finishFileJob (*panel);
    }
    panel->exportBankChosen (bank);
    finishFileJob (*panel);
    EXPECT_EQ (questions.size(), 2);
    EXPECT_EQ (replaceAgreed, juce::Array<bool> ({ true, false }));
}

TEST_F (PresetFiles, failedExportsSayWhy)
{
    // Calling the handler directly goes past the disabled button and shows that an empty library
    // still gives a reason.
    panel->exportBankChosen (files.file ("Nothing.zodiruri"));
    finishFileJob (*panel);
    EXPECT_TRUE (status().startsWith ("Soundbank export failed: ")) << status();
    EXPECT_FALSE (panel->exportBankButton.isEnabled());

    save ("Groove", 0.3f);
    const auto nowhere = files.file ("missing folder").getChildFile ("Groove.radizeved");
    // A plain file sits where the target's parent folder would be, so the folder cannot be made
    // and both exports must fail.
    ASSERT_TRUE (files.file ("missing folder").replaceWithText ("a file, not a folder"));
    panel->exportPresetChosen (0, nowhere);
    finishFileJob (*panel);
    EXPECT_TRUE (status().startsWith ("Export failed: ")) << status();
    panel->exportBankChosen (nowhere.withFileExtension ("zodiruri"));
    finishFileJob (*panel);
    EXPECT_TRUE (status().startsWith ("Soundbank export failed: ")) << status();

    // Without a filled selection there is nothing to export.
    panel->factoryTab.onClick();
    EXPECT_FALSE (panel->exportPresetButton.isEnabled());
}
