#pragma once

#include "Plugin.h"
#include "panels/PresetPanel.h"
#include "support/Eventually.h"
#include "support/ParameterProbe.h"

#include <gtest/gtest.h>

#include <memory>

/** Starts a browser without the favourites and recents that an earlier test left in the shared file. */
struct FreshPresetHistory
{
    FreshPresetHistory() { ZureBrowseHistory ("ZURE-DRUMS", "Presets").file.deleteFile(); }
};

/** Lets the preset file operation that the page started run to its end on its worker, then has
    the page take the outcome, as its timer would. */
inline void finishFileJob (drumsUI::PresetPanel& page)
{
    EXPECT_TRUE (eventually ([&] { return ! page.drums.presetFileJobs.working(); }));
    page.followFileJob();
}

/** A preset browser off screen at the smallest page size, over a processor that keeps its User
    presets in its own state; the main page's callbacks are recorded. */
class PresetBrowser : public ::testing::Test
{
protected:
    PresetBrowser()
    {
        panel->setSize (992, 654);
        panel->onStatus = [this] (const juce::String& text) { statuses.add (text); };
        panel->onKitLoaded = [this] (const juce::String& text) { loaded.add (text); };
    }

    void pick (int categoryId) { panel->categoryPicker.setSelectedId (categoryId, juce::sendNotificationSync); }
    void view (int viewId) { panel->viewPicker.setSelectedId (viewId, juce::sendNotificationSync); }
    /** Selects the row as a click on it would. */
    void selectRow (int row) { panel->list.selectRow (row); }
    /** Puts a name-only preset into the slot, as far as the list is concerned a filled slot. */
    void fillSlot (int slot, const juce::String& name)
    {
        radir->banks[(size_t) slot] = juce::ValueTree ("ZURE_DRUMS").setProperty ("kitName", name, nullptr);
    }
    /** Puts the name into the field and delivers the change message that typing posts. */
    void typeName (const juce::String& name)
    {
        panel->nameEditor.setText (name, false);
        panel->nameEditor.onTextChange();
    }
    juce::String status() const { return panel->statusLabel.getText(); }
    /** Saves the kit as the page's save and replace buttons do, and waits for the outcome. */
    void saveNow (bool replace)
    {
        panel->saveCurrent (replace);
        finishFileJob (*panel);
    }

    FreshPresetHistory freshHistory;
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();
    std::unique_ptr<drumsUI::PresetPanel> panel = std::make_unique<drumsUI::PresetPanel> (*radir);
    ParameterProbe probe { radir->parameters };
    juce::StringArray statuses, loaded;
};
