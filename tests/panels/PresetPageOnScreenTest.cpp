#include "panels/PresetBrowserFixture.h"
#include "support/PageOnScreen.h"

/** The preset browser on screen inside the editor, reached and used with the mouse and keys. */
class PresetPage : public PageOnScreen
{
protected:
    PresetPage() : PageOnScreen (MainPage::presets) {}

    void type (juce::Component& target, const juce::String& text)
    {
        for (auto c : text)
            input.key (target, juce::KeyPress ((int) c, {}, c));
    }

    void rename (const juce::String& name) { radir->parameters.state.setProperty ("kitName", name, nullptr); }

    FreshPresetHistory freshHistory;
};

TEST_F (PresetPage, aClickedRowATypedNameAndSaveAsNewReachTheMainPage)
{
    auto& browser = editor->content.presets;
    auto& list = find<juce::ListBox> ("preset-list");
    auto& name = find<juce::TextEditor> ("kit-name");

    input.click (list, juce::Point<float> (60.0f, 2 * 52.0f + 26.0f));
    EXPECT_EQ (browser.selectedEntry, 2);
    EXPECT_EQ (browser.titleLabel.getText(), "Dark Voltage");

    // While the field has the keyboard focus the main page's ticks leave it alone, even untouched.
    input.click (name);
    ASSERT_TRUE (name.hasKeyboardFocus (true));
    rename ("Renamed elsewhere");
    editor->content.timerCallback();
    EXPECT_EQ (name.getText(), "INIT");
    EXPECT_EQ (browser.currentKitLabel.getText(), "Current kit: Renamed elsewhere");

    input.click (list, juce::Point<float> (60.0f, 26.0f));
    editor->content.timerCallback();
    EXPECT_EQ (name.getText(), "Renamed elsewhere") << "the untouched field follows once it lost the focus";

    name.setText ({}, false);
    type (name, "Dusk");
    EXPECT_EQ (name.getText(), "Dusk");
    EXPECT_TRUE (browser.nameEdited);
    EXPECT_TRUE (browser.saveNewButton.isEnabled());

    input.click (find ("save-user-preset"));
    finishFileJob (browser);
    EXPECT_EQ (editor->content.statusLabel.getText(), "Saved Dusk to User preset 01.");
    EXPECT_EQ (browser.statusLabel.getText(), "Saved Dusk to User preset 01.");
    EXPECT_TRUE (browser.userTab.getToggleState());
    EXPECT_EQ (browser.rows, std::vector<int> { 0 });

    // A load reaches the main page's status line through its own callback.
    input.click (find ("preset-full"));
    EXPECT_EQ (editor->content.statusLabel.getText(), "Loaded Dusk with its pattern.");
    EXPECT_TRUE (find ("preset-undo").isEnabled());

    input.click (find ("preset-back"));
    EXPECT_EQ (editor->content.page, MainPage::beatGrid);
}

TEST_F (PresetPage, aNewDialogReplacesTheOpenOneAndClosingTheEditorClosesIt)
{
    auto& browser = editor->content.presets;
    auto& modal = *juce::ModalComponentManager::getInstance();
    input.click (find ("import-preset"));
    ASSERT_NE (browser.chooser, nullptr);
    EXPECT_EQ (modal.getNumModalComponents(), 1);

    // The open dialog keeps clicks from the page, so the second one is opened through the handler.
    browser.exportBankButton.setEnabled (true);
    browser.exportBankButton.onClick();
    EXPECT_EQ (modal.getNumModalComponents(), 1) << "the first dialog closed";

    close();
    EXPECT_EQ (modal.getNumModalComponents(), 0);
}
