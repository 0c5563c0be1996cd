#pragma once

#include <juce_core/juce_core.h>

/** Sample catalogues written by the tests as JSON text, so that broken ones can be written too. */
namespace testCatalogues
{
/** A JSON string literal of the text. */
juce::String quoted (const juce::String& text);

/** One record: "file", "name" and "duration", then the extra key-value text, if any. */
juce::String record (const juce::String& file, const juce::String& name, double duration = 0.5,
                     const juce::String& extra = {});

/** The same with a "category". */
juce::String categorised (const juce::String& file, const juce::String& category, double duration = 0.5);

/** Writes folder/Library.json: version 1, the extra root text, then the records; returns the file. */
juce::File write (const juce::File& folder, const juce::StringArray& records, const juce::String& rootExtra = {});

/** An empty file, with its folders. */
juce::File touch (const juce::File& file);

/** A pack that fills a library on its own: count empty files and their catalogue in the folder,
    named "Crowd 0", "Crowd 1"... of the category "Clap" in the collection "Crowd", with the extra
    root text (for example a "nameRevision"). Returns the catalogue. */
juce::File crowd (const juce::File& folder, int count, const juce::String& rootExtra = {});
} // namespace testCatalogues
