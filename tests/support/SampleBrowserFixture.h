#pragma once

#include "panels/SampleLibraryPanel.h"
#include "support/OnDesktop.h"
#include "support/SyntheticInput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

/** The sample browser alone in a window at the sample editor's page size, over a sample library
    and a browse history that each test writes from nothing. Its callbacks are recorded. */
class SampleBrowserFixture
{
public:
    /** One sound of a test catalogue. */
    struct Sound
    {
        const char* name;
        const char* category;
        double seconds = 0.5;
        int channels = 1;
    };

    SampleBrowserFixture();
    ~SampleBrowserFixture();

    /** A pack folder below the sample library with a catalogue listing the sounds (empty files)
        under the collection's name. */
    static void pack (const juce::String& folder, const juce::String& collection, std::initializer_list<Sound>);

    /** Makes the browser with these options for its upload page, shows it and lets its first
        posted message (the view handler) arrive. */
    void make (SampleTransfer::Options transferOptions = {});

    /** The names on the list, top to bottom. */
    juce::StringArray listed() const;

    /** The name of the selected row; empty when none is selected. */
    juce::String selectedName() const;

    /** A left click on a row of the list. */
    void clickRow (int row);

    /** Types the text into the search box, key by key. */
    void type (const juce::String& text);

    /** Picks a picker's item by its text, as a user would. */
    static void pick (juce::ComboBox&, const juce::String& text);

    std::unique_ptr<drumsUI::SampleLibraryPanel> browser;
    std::unique_ptr<OnDesktop> shown;
    SyntheticInput input;

    juce::StringArray heard;  // names of the files handed to onPreview, in order
    juce::StringArray loaded; // the same for onLoadSample
    int stops = 0;            // onStopPreview calls
    int backs = 0;            // onBack calls
};
