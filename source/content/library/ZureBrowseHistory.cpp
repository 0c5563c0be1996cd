/*
 * Keeps two key lists in memory as a copy of one XML file. A change runs as one pass under the
 * lock: read refills the lists from the file, the change is made on copies, fileText turns them
 * into XML, and the copies become the lists once the file is written. Reading alone takes no lock.
 * Keys pass through the mapper as they are read, so the next successful update also writes them
 * back in mapped form.
 */
#include "content/library/ZureBrowseHistory.h"

#include "content/files/FolderOverride.h"
#include "content/state/SafeStateXml.h"
#include "content/files/TextFileReplacement.h"

namespace
{
const juce::Identifier rootType ("BrowseHistory"), favouriteType ("Favourite"), recentType ("Recent"), keyName ("key");

constexpr int lockWaitMs = 150;
} // namespace

ZureBrowseHistory::ZureBrowseHistory (const juce::String& prefix, const juce::String& list, KeyMapper mapper)
    : file (folder().getChildFile (prefix + "-" + list + ".xml")), keyMapper (std::move (mapper))
{
    // Runs in the body because read needs both file and keyMapper initialised.
    read();
}

juce::File ZureBrowseHistory::folder()
{
    return folderOrOverride ("ZURE_TEST_BROWSE_ROOT",
                             juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                 .getChildFile ("ZureAudio/Browsing"));
}

juce::String ZureBrowseHistory::lockName() const
{
    // Hashing the full path gives each history file its own lock, so an overridden folder does not
    // contend with the usual one.
    return "ZureBrowse-" + juce::String (file.getFullPathName().hashCode64());
}

void ZureBrowseHistory::read()
{
    // Cleared before any check, so each early return below leaves both lists empty.
    favourites.clear();
    recents.clear();

    juce::FileInputStream in (file);
    if (! in.openedOk() || in.getTotalLength() > maxFileBytes)
        return;

    juce::MemoryBlock bytes;
    // Asks for one byte above the limit, so a file that grew after the length check yields 1048577
    // bytes and is refused, not cut short.
    in.readIntoMemoryBlock (bytes, (ssize_t) maxFileBytes + 1);
    if ((juce::int64) bytes.getSize() > maxFileBytes)
        return;

    // The checked reader: the file is shared with every other process, so it is outside input.
    const auto history = SafeStateXml::fromText (static_cast<const char*> (bytes.getData()), bytes.getSize());
    if (! history.hasType (rootType))
        return;

    for (const auto& child : history)
    {
        auto key = child[keyName].toString();
        if (keyMapper != nullptr)
            key = keyMapper (key);

        // Tested after mapping, so a mapper can drop a key by returning an empty string.
        if (key.isEmpty() || key.length() > maxKeyLength)
            continue;

        if (child.hasType (favouriteType))
            favourites.addIfNotAlreadyThere (key);
        else if (child.hasType (recentType) && recents.size() < maxRecents)
            recents.addIfNotAlreadyThere (key);
    }
}

juce::String ZureBrowseHistory::fileText (const juce::StringArray& favouriteKeys, const juce::StringArray& recentKeys)
{
    juce::XmlElement history (rootType);
    for (const auto& key : favouriteKeys)
        history.createNewChildElement (favouriteType)->setAttribute (keyName, key);
    for (const auto& key : recentKeys)
        history.createNewChildElement (recentType)->setAttribute (keyName, key);
    return history.toString();
}

bool ZureBrowseHistory::update (const juce::String& key, bool favourite)
{
    // A key the reader would drop is never written.
    if (key.isEmpty() || key.length() > maxKeyLength)
        return false;

    juce::InterProcessLock lock (lockName());
    if (! lock.enter (lockWaitMs))
        return false;

    // Another instance may have changed the file since this one last read it.
    read();

    // Changes go to copies, so a failed write leaves the members as just read.
    auto newFavourites = favourites;
    auto newRecents = recents;

    if (favourite)
    {
        if (newFavourites.contains (key))
            newFavourites.removeString (key);
        else
            newFavourites.add (key);
    }
    else
    {
        newRecents.removeString (key);
        newRecents.insert (0, key);
        // With 24 recents and a new key the list reaches 25, and the entry at index 24, the
        // oldest, goes.
        newRecents.removeRange (maxRecents, newRecents.size());
    }

    // A file the reader would refuse as too large is never written.
    const auto text = fileText (newFavourites, newRecents);
    const bool written = (juce::int64) text.getNumBytesAsUTF8() <= maxFileBytes && replaceTextFile (file, text);

    if (written)
    {
        favourites = std::move (newFavourites);
        recents = std::move (newRecents);
    }

    lock.exit();
    return written;
}
