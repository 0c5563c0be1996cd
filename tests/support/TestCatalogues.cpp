/*
 * Assembles sample catalogues by joining JSON text. record() gives one object, categorised() adds
 * a field to it through the extra text, and write() wraps finished records in the root object;
 * crowd() goes through all of this and creates the sample files too. File names, names and
 * categories are escaped by quoted(), but extra and rootExtra go in exactly as given.
 */
#include "support/TestCatalogues.h"

namespace testCatalogues
{
juce::String quoted (const juce::String& text)
{
    return juce::JSON::toString (text);
}

juce::String record (const juce::String& file, const juce::String& name, double duration, const juce::String& extra)
{
    // The separating comma is added here, so extra must not begin with one.
    return "{\"file\": " + quoted (file) + ", \"name\": " + quoted (name) + ", \"duration\": " + juce::String (duration)
           + (extra.isEmpty() ? juce::String() : ", " + extra) + "}";
}

juce::String categorised (const juce::String& file, const juce::String& category, double duration)
{
    // The name is the file name without its last extension: "kick.01.wav" becomes "kick.01".
    return record (file, file.upToLastOccurrenceOf (".", false, false), duration, "\"category\": " + quoted (category));
}

juce::File write (const juce::File& folder, const juce::StringArray& records, const juce::String& rootExtra)
{
    const auto file = folder.getChildFile ("Library.json");
    folder.createDirectory();
    file.replaceWithText ("{\"version\": 1, " + (rootExtra.isEmpty() ? juce::String() : rootExtra + ", ")
                          + "\"samples\": [\n" + records.joinIntoString (",\n") + "\n]}\n");
    return file;
}

juce::File touch (const juce::File& file)
{
    // The parent folders are made first. A file that already exists keeps its contents.
    file.getParentDirectory().createDirectory();
    file.create();
    return file;
}

juce::File crowd (const juce::File& folder, int count, const juce::String& rootExtra)
{
    folder.createDirectory();
    juce::StringArray records;
    records.ensureStorageAllocated (count);
    for (int i = 0; i < count; ++i)
    {
        const auto file = "c" + juce::String (i) + ".wav";
        // The file stays empty; the half second of duration exists only in its record.
        folder.getChildFile (file).create();
        records.add (record (file, "Crowd " + juce::String (i), 0.5, "\"category\": \"Clap\", \"source\": \"Crowd\""));
    }
    return write (folder, records, rootExtra);
}
} // namespace testCatalogues
