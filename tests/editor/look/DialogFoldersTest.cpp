#include "editor/look/DialogFolders.h"
#include "support/ComponentSearch.h"
#include "support/EmptyPattern.h"
#include "support/FreshHome.h"
#include "support/PageOnScreen.h"
#include "support/RealKeys.h"

#include <cstring>
#include <functional>

using drumsUI::DialogFolder;

namespace
{
juce::MemoryBlock bytesOf (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

/** The open dialog's browser below the component (the dialogs inside a host are the framework's
    own, children of the page that opened them); null when none is open. */
juce::FileBrowserComponent* openBrowser (juce::Component& root)
{
    return findFirstOfType<juce::FileBrowserComponent> (root);
}

/** Lets posted messages arrive until the condition holds; false when it did not within 10 s. */
bool deliveredUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return condition();
}
} // namespace

TEST (DialogFolders, userDirsAreReadAsTheDesktopWritesThemAndNothingElseIsExpanded)
{
    const juce::File home ("/home/someone");
    const juce::String key ("XDG_MUSIC_DIR");
    const std::pair<const char*, const char*> cases[] {
        // Written by the desktop.
        { "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/someone/Music" },
        { "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n  XDG_MUSIC_DIR=\"$HOME/Musik\"  \r\n", "/home/someone/Musik" },
        { "XDG_MUSIC_DIR=\"$HOME/Meine Musik/Ä\"\n", "/home/someone/Meine Musik/Ä" },
        { "XDG_MUSIC_DIR=\"/srv/music\"\n", "/srv/music" },
        { "XDG_MUSIC_DIR=\"$HOME\"\n", "/home/someone" },
        { "XDG_MUSIC_DIR=\"$HOME/a\"\nXDG_MUSIC_DIR=\"$HOME/b\"\n", "/home/someone/b" }, // the last one counts
        // Nothing the desktop would write, and nothing to expand.
        { "", nullptr },
        { "XDG_MUSIC_DIRS=\"$HOME/Music\"\n", nullptr },
        { "#XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr },
        { "XDG_MUSIC_DIR=$HOME/Music\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/Music\n", nullptr },
        { "XDG_MUSIC_DIR = \"$HOME/Music\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"Music\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"~/Music\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOMEMusic\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"${HOME}/Music\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/$USER\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/`id`\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/$(id)\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/a\\\"b\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/a\"b\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/../../etc\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"/srv/./music\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/a\tb\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/\xC0\xAE\xC0\xAE\"\n", nullptr }, // overlong dots
        { "XDG_MUSIC_DIR=\"$HOME/\xFF\"\n", nullptr },
        { "XDG_MUSIC_DIR=\"$HOME/a\"\nXDG_MUSIC_DIR=\"$PWD\"\n", nullptr }, // the last one counts, unusable
    };

    for (const auto& [text, expected] : cases)
    {
        const auto found = drumsUI::userDirFromBytes (bytesOf (text), key, home);
        EXPECT_EQ (found.has_value() ? found->getFullPathName() : juce::String ("nothing"),
                   expected != nullptr ? juce::String::fromUTF8 (expected) : juce::String ("nothing"))
            << text;
    }

    const char withZero[] = "XDG_MUSIC_DIR=\"$HOME/a\0b\"\n";
    EXPECT_FALSE (drumsUI::userDirFromBytes (juce::MemoryBlock (withZero, sizeof (withZero) - 1), key, home).has_value());
}

TEST (DialogFolders, aDialogStartsInTheDesktopsFolderOrTheNearestOneThatExists)
{
    FreshHome fresh;
    const auto home = fresh.folder.getFullPathName();
    const auto at = [&fresh] (const char* path) { return fresh.folder.getChildFile (path).getFullPathName(); };
    const auto make = [&fresh] (const char* path) { return fresh.folder.getChildFile (path).createDirectory().wasOk(); };
    const auto folder = [] (DialogFolder kind) { return drumsUI::dialogFolder (kind).getFullPathName(); };

    // A fresh account: neither folder, no desktop settings.
    EXPECT_EQ (folder (DialogFolder::music), home);
    EXPECT_EQ (folder (DialogFolder::documents), home);

    ASSERT_TRUE (make ("Music"));
    ASSERT_TRUE (make ("Documents"));
    EXPECT_EQ (folder (DialogFolder::music), at ("Music"));
    EXPECT_EQ (folder (DialogFolder::documents), at ("Documents"));

    // The desktop's own names win; a missing one gives way to its nearest existing parent.
    ASSERT_TRUE (make ("Medien/Klang"));
    fresh.userDirs ("XDG_MUSIC_DIR=\"$HOME/Medien/Klang\"\nXDG_DOCUMENTS_DIR=\"$HOME/Medien/Texte/Neu\"\n");
    EXPECT_EQ (folder (DialogFolder::music), at ("Medien/Klang"));
    EXPECT_EQ (folder (DialogFolder::documents), at ("Medien"));

    // Settings in XDG_CONFIG_HOME replace those in ~/.config; a relative XDG_CONFIG_HOME is ignored.
    const auto elsewhere = fresh.folder.getChildFile ("settings");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (elsewhere.getChildFile ("user-dirs.dirs").replaceWithText ("XDG_MUSIC_DIR=\"$HOME/Documents\"\n"));
    setenv ("XDG_CONFIG_HOME", elsewhere.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (folder (DialogFolder::music), at ("Documents"));
    EXPECT_EQ (folder (DialogFolder::documents), at ("Documents")) << "not named there: the usual one";
    setenv ("XDG_CONFIG_HOME", "settings", 1);
    EXPECT_EQ (folder (DialogFolder::music), at ("Medien/Klang"));

    // A file that names a folder which is no folder, or one far too large to be the desktop's.
    unsetenv ("XDG_CONFIG_HOME");
    const auto klang = fresh.folder.getChildFile ("Medien/Klang");
    ASSERT_TRUE (klang.deleteRecursively());
    ASSERT_TRUE (klang.replaceWithText ("a file"));
    EXPECT_EQ (folder (DialogFolder::music), at ("Medien"));
    fresh.userDirs ("XDG_MUSIC_DIR=\"$HOME/Medien\"\n" + juce::String::repeatedString ("#", 70000));
    EXPECT_EQ (folder (DialogFolder::music), at ("Music"));

    // A desktop folder outside the home that is gone: never the filesystem root.
    fresh.userDirs ("XDG_MUSIC_DIR=\"/zure-no-such-folder/Music\"\n");
    EXPECT_EQ (folder (DialogFolder::music), home);
}

/** The editor's file dialogs on a fresh account whose home has no Music and no Documents. */
class FirstDialogs : public PageOnScreen
{
protected:
    FirstDialogs() : PageOnScreen (MainPage::beatGrid) {}

    void SetUp() override
    {
        PageOnScreen::SetUp();
        switchOffEveryStep (probe);
        probe.set ("bars", 1.0f);
        probe.set (Radir::stepID (0, 0, "on"), 1.0f);
        probe.set (Radir::stepID (0, 0, "prob"), 1.0f);
    }

    juce::String status() const { return editor->content.statusLabel.getText(); }

    /** The dialog the action opened below the page: its folder and offered file name. */
    juce::String opened (juce::Component& owner, const std::function<void()>& action)
    {
        action();
        auto* browser = openBrowser (owner);
        if (browser == nullptr)
            return "no dialog";
        const auto offered = browser->isSaveMode() ? browser->getSelectedFile (0).getFileName() : juce::String();
        const auto root = browser->getRoot();
        return (root == home.folder ? juce::String() : root.getRelativePathFrom (home.folder)) + " | " + offered;
    }

    /** Return alone, pressed once the dialog is up: the dialog takes the keyboard focus when it
        opens, and its OK button answers Return. */
    void pressReturn (juce::Component& owner)
    {
        auto* browser = openBrowser (owner);
        ASSERT_NE (browser, nullptr);
        auto* dialog = browser->findParentComponentOfClass<juce::FileChooserDialogBox>();
        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (dialog->hasKeyboardFocus (true));
        pressRealReturn (*dialog);
    }

    FreshHome home;
};

TEST_F (FirstDialogs, everyDialogStartsInAFolderThatExists)
{
    auto& content = editor->content;
    auto& presets = content.presets;
    content.setPage (MainPage::presets);
    presets.saveNewButton.onClick(); // a User preset to export: "INIT", saved in the background
    ASSERT_TRUE (deliveredUntil ([&] { return presets.exportPresetButton.isEnabled(); }));

    struct Dialog
    {
        const char* what;
        juce::Component& page;
        std::unique_ptr<juce::FileChooser>& holder;
        std::function<void()> open;
        const char* music;     // expected with ~/Music and ~/Documents
        const char* fileName;
    };
    const Dialog dialogs[] {
        { "MIDI clip", *editor, editor->chooser, [&] { editor->dragMidiButton.onClick(); }, "Music", "INIT.mid" },
        { "preset import", presets, presets.chooser, [&] { presets.importButton.onClick(); }, "Documents", "" },
        { "preset export", presets, presets.chooser, [&] { presets.exportPresetButton.onClick(); }, "Documents",
          "INIT.radizeved" },
        { "soundbank export", presets, presets.chooser, [&] { presets.exportBankButton.onClick(); }, "Documents",
          "My ZURE DRUMS soundbank.zodiruri" },
        { "sample import", content.sampleEditor, content.sampleEditor.chooser, [&] { content.sampleEditor.importButton.onClick(); },
          "Music", "" },
        { "wavetable import", content.soundStudio, content.soundStudio.chooser, [&] { content.soundStudio.importButton.onClick(); },
          "Music", "" },
        { "inspector wavetable import", content, content.inspector.wavetableChooser,
          [&] { content.inspector.importWavetableButton.onClick(); }, "Music", "" },
    };

    for (const bool folders : { false, true })
    {
        if (folders)
        {
            ASSERT_TRUE (home.folder.getChildFile ("Music").createDirectory());
            ASSERT_TRUE (home.folder.getChildFile ("Documents").createDirectory());
        }
        for (const auto& dialog : dialogs)
        {
            EXPECT_EQ (opened (dialog.page, dialog.open), juce::String (folders ? dialog.music : "") + " | " + dialog.fileName)
                << dialog.what;
            dialog.holder.reset();
        }
    }
}

TEST_F (FirstDialogs, returnAloneSavesAMidiClipAndAPresetOnAFreshAccount)
{
    input.click (find ("drag-midi"));
    pressReturn (*editor);
    const auto clip = home.folder.getChildFile ("INIT.mid");
    EXPECT_TRUE (deliveredUntil ([&] { return clip.existsAsFile(); }));
    EXPECT_EQ (status(), "1 MIDI notes / 1 bars. Saved INIT.mid. Import it onto an instrument track.");

    editor->content.setPage (MainPage::presets);
    editor->content.timerCallback();
    input.click (find ("save-user-preset"));
    // The save runs in the background; the export waits for it to finish.
    EXPECT_TRUE (deliveredUntil ([&] { return status() == "Saved INIT to User preset 01."; }));
    input.click (find ("export-preset"));
    pressReturn (editor->content.presets);
    const auto preset = home.folder.getChildFile ("INIT.radizeved");
    EXPECT_TRUE (deliveredUntil ([&] { return preset.existsAsFile(); }));
    EXPECT_TRUE (deliveredUntil ([&] { return status() == "Preset exported with all embedded audio."; })) << status();
}
