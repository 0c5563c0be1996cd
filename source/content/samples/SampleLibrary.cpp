#include "content/samples/SampleLibrary.h"

#include "content/samples/CatalogueSearch.h"
#include "content/files/FolderOverride.h"
#include "content/samples/SampleCatalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace
{
constexpr const char* testLibraryVariable = "ZURE_DRUMS_TEST_SAMPLE_LIBRARY";

juce::File libraryBelow (juce::File::SpecialLocationType location)
{
    return juce::File::getSpecialLocation (location)
        .getChildFile ("Application Support")
        .getChildFile ("Vozi Vorev/ZURE DRUMS/Sample Library");
}

juce::String textOf (const juce::var& value)
{
    return value.isString() ? value.toString() : juce::String();
}

bool isNumber (const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble();
}

/** A count from a catalogue, kept within int range whatever the file says. */
int countOf (const juce::var& value)
{
    if (! isNumber (value))
        return 0;
    const auto number = (double) value;
    if (! std::isfinite (number))
        return 0;
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), number);
}

/** Parsed catalogues are kept from the search to the reading while their files add up to no more
    than this; the ones beyond it are parsed again when their turn comes, so that a library of
    many large catalogues never holds them all at once. */
constexpr juce::int64 heldCatalogueBytes = 4 * SampleCatalogue::maxBytes;

struct FoundCatalogue
{
    juce::File file, root;
    SampleCatalogue::Loaded loaded;
    juce::int64 revision = 0;
    bool held = true;
    bool inbox = false;
};

/** Whether the catalogue is the upload inbox's: the one in the first root's inbox folder, as
    directory() is the first root and holds the inbox. */
bool isInbox (const juce::File& catalogue, const juce::Array<juce::File>& roots)
{
    return ! roots.isEmpty()
        && catalogue == roots.getFirst().getChildFile (SampleLibrary::inboxName).getChildFile (SampleCatalogue::fileName);
}

/** Reads one catalogue's records into the library; false once the library is full. */
class CatalogueReader
{
public:
    CatalogueReader (SampleLibrary& libraryToFill, const ZureFactoryNames::Table& namesToUse)
        : library (libraryToFill), names (namesToUse)
    {
    }

    bool read (const FoundCatalogue& catalogue, const juce::var& root, const std::function<bool()>& stopRequested)
    {
        SampleCatalogue::FileResolver files (catalogue.file.getParentDirectory());
        const bool trustsIds = catalogue.revision == 1;

        for (const auto& record : *root["samples"].getArray())
        {
            if (stopRequested != nullptr && stopRequested())
                return false;

            if (! record.isObject())
                continue;

            const auto file = files.resolve (textOf (record["file"]));
            const auto name = textOf (record["name"]);
            const auto duration = record["duration"];
            if (! file.has_value() || name.isEmpty() || ! isNumber (duration)
                || ! std::isfinite ((double) duration) || (double) duration <= 0.0)
                continue;

            if (add (record, *file, name, (double) duration, catalogue.root, trustsIds)
                && (int) library.entries.size() >= SampleLibrary::maxEntries)
            {
                library.message = SampleLibrary::cappedMessage;
                return false;
            }
        }

        return true;
    }

private:
    /** False when the record repeats a sound already listed. */
    bool add (const juce::var& record, const juce::File& file, const juce::String& name, double duration,
              const juce::File& root, bool trustsIds)
    {
        SampleLibrary::Entry entry;
        entry.name = name;
        entry.category = textOf (record["category"]);
        entry.source = textOf (record["source"]);
        entry.file = file;
        entry.duration = duration;
        entry.channels = countOf (record["channels"]);
        entry.id = file.getFullPathName();

        auto aliases = textOf (record["aliases"]);
        const auto relative = file.getRelativePathFrom (root);
        const auto recordId = textOf (record["id"]);

        if (trustsIds && recordId.startsWith ("zure:"))
        {
            entry.id = recordId;
            aliases.clear();
        }
        else if (const auto* factory = names.findPath (ZureFactoryNames::key (relative)))
        {
            const auto sha256 = textOf (record["sha256"]);
            if (sha256.isNotEmpty() && sha256 == juce::String (factory->fileSha256))
            {
                entry.name = juce::String::fromUTF8 (factory->displayName);
                entry.source = juce::String::fromUTF8 (factory->category);
                entry.id = ZureFactoryNames::idText (factory->id);
                aliases.clear();
            }
        }

        const auto key = entry.id.startsWith ("zure:") ? entry.id : relative.toLowerCase();
        if (! seen.insert (key.toStdString()).second)
            return false;

        entry.searchText = (entry.name + " " + entry.category + " " + entry.source + " " + aliases).toLowerCase();
        library.entries.push_back (std::move (entry));
        return true;
    }

    SampleLibrary& library;
    const ZureFactoryNames::Table& names;
    std::unordered_set<std::string> seen;
};
} // namespace

juce::File SampleLibrary::directory()
{
    return folderOrOverride (testLibraryVariable, libraryBelow (juce::File::userApplicationDataDirectory));
}

juce::File SampleLibrary::inbox()
{
    return directory().getChildFile (inboxName);
}

juce::File SampleLibrary::sharedDirectory()
{
    return libraryBelow (juce::File::commonApplicationDataDirectory);
}

juce::Array<juce::File> SampleLibrary::roots()
{
    if (juce::SystemStats::getEnvironmentVariable (testLibraryVariable, {}).isNotEmpty())
        return { directory() };
    return { directory(), sharedDirectory() };
}

void SampleLibrary::read (const std::function<bool()>& stopRequested)
{
    readRoots (roots(), ZureFactoryNames::builtIn(), stopRequested);
}

void SampleLibrary::read (const juce::File& root)
{
    readRoots ({ root }, ZureFactoryNames::builtIn());
}

void SampleLibrary::readRoots (const juce::Array<juce::File>& rootsToRead, const ZureFactoryNames::Table& factoryNames,
                               const std::function<bool()>& stopRequested)
{
    entries.clear();
    message.clear();

    std::vector<FoundCatalogue> catalogues;
    juce::int64 heldBytes = 0;
    for (const auto& root : rootsToRead)
    {
        for (const auto& file : findCatalogues (root, stopRequested))
        {
            auto loaded = SampleCatalogue::load (file);
            if (loaded.status == SampleCatalogue::Status::tooLarge)
            {
                message = tooLargeMessage;
                continue;
            }

            // The inbox's records are never trusted factory ids: the upload server writes them
            // from what any device on the network sent.
            const bool inbox = isInbox (file, rootsToRead);
            const auto revision = inbox ? 0 : SampleCatalogue::nameRevision (loaded.root);
            heldBytes += file.getSize();
            const bool held = heldBytes <= heldCatalogueBytes;
            if (! held)
                loaded.root = juce::var();

            catalogues.push_back ({ file, root, std::move (loaded), revision, held, inbox });
        }
    }

    // The upload inbox first, so that an upload the server reported ready is listed however many
    // sounds the packs hold (the inbox holds far fewer than the cap, and its files are found under
    // no other name). Then trusted factory catalogues, so their names win over the same sounds
    // listed elsewhere.
    std::stable_sort (catalogues.begin(), catalogues.end(), [] (const FoundCatalogue& a, const FoundCatalogue& b) {
        return a.inbox != b.inbox ? a.inbox : a.revision > b.revision;
    });

    CatalogueReader reader (*this, factoryNames);
    for (auto& catalogue : catalogues)
    {
        // Each parsed catalogue is let go once its records are read. One parsed again may have
        // changed since the search: its size limit is tested again.
        const auto loaded = catalogue.held ? std::move (catalogue.loaded) : SampleCatalogue::load (catalogue.file);
        if (loaded.status != SampleCatalogue::Status::ok)
        {
            message = loaded.status == SampleCatalogue::Status::tooLarge ? tooLargeMessage : unreadableMessage;
            continue;
        }

        if (! reader.read (catalogue, loaded.root, stopRequested))
            break;
    }

    // Natural order ignoring case; equal names fall back on the id, so the order never depends on
    // where the files were found. A merge sort stays within bounds even if an odd name made the
    // natural comparison inconsistent.
    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) {
        const auto byName = a.name.compareNatural (b.name, false);
        return byName != 0 ? byName < 0 : a.id.compare (b.id) < 0;
    });
}

std::vector<int> SampleLibrary::find (const juce::String& text, const juce::String& category,
                                      const juce::String& source) const
{
    auto words = juce::StringArray::fromTokens (text.toLowerCase(), false);
    words.removeEmptyStrings();

    std::vector<int> found;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        if ((category.isNotEmpty() && category != entry.category) || (source.isNotEmpty() && source != entry.source))
            continue;

        if (std::all_of (words.begin(), words.end(), [&] (const juce::String& word) { return entry.searchText.contains (word); }))
            found.push_back ((int) i);
    }
    return found;
}
