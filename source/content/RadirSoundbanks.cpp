/*
 * Packs the User presets into one soundbank archive and unpacks such an archive into free User
 * slots. Both directions go through a temporary staging folder: an export copies the presets there
 * under stateLock, then rechecks, indexes and zips the copies without it; an import reads, checks
 * and rewrites the presets there and only then takes the lock to store them. The archive holds the
 * preset files and one XML index that names them. A bank is taken in whole or refused, and the
 * error string says why.
 */
#include "Plugin.h"

#include "content/CheckedZip.h"
#include "content/PortableFiles.h"
#include "content/SafeStateXml.h"
#include "content/ZureFactoryNames.h"

#include <new>
#include <set>

namespace
{
const juce::Identifier indexType ("ZURE_DRUMS_SOUNDBANK"), presetType ("Preset"), versionProperty ("version"),
    fileProperty ("file"), nameProperty ("name");
const auto& kitNameProperty = UserPresetLibrary::kitNameProperty;

const juce::String nothingToExport ("Save a User preset before exporting a soundbank."),
    bankTooLarge (portableFiles::bankTooLargeMessage),
    cannotPrepareNames ("Could not prepare sample names for export."),
    cannotCreateIndex ("Could not create the soundbank index."),
    chooseWritableFolder ("Choose a writable folder for the soundbank."),
    cannotSaveBank ("Could not save the soundbank. Your User library is unchanged."),
    diskFullForExport (AtomicFileWrite::diskFullMessage ("The soundbank was not exported.")),
    wrongFileSize ("Choose a soundbank smaller than 1 GB."),
    notABank ("This is not a supported ZURE DRUMS soundbank."),
    cannotReadIndex ("Cannot read the soundbank index."),
    badIndex ("The soundbank index is incomplete or from a newer version."),
    invalidEntry ("The soundbank contains an invalid preset entry. Nothing was imported."),
    cannotReadPreset ("Cannot read a preset in the soundbank."),
    nothingImported ("Nothing imported: "),
    notEnoughSlots ("Not enough free User slots. No presets were imported."),
    cannotReadStaged ("Cannot read the staged soundbank.");

/** The index's tree; invalid when it is not XML this program writes. The reader refuses document
    types and entity declarations before they can define anything, so no entity expands. */
juce::ValueTree readIndex (const juce::MemoryBlock& text)
{
    return SafeStateXml::fromText (static_cast<const char*> (text.getData()), text.getSize());
}

/** The unpacked size of a preset file, counted without keeping it, for the message about a
    preset too large to read. */
juce::uint64 unpackedSize (const juce::File& file)
{
    // Inflates in 64 KiB steps and drops each one, so even a huge preset needs only one buffer of
    // memory.
    juce::FileInputStream in (file);
    juce::GZIPDecompressorInputStream zlib (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::HeapBlock<char> step (65536);
    juce::uint64 total = 0;
    for (int got; (got = zlib.read (step.get(), 65536)) > 0;)
        total += (juce::uint64) got;
    return total;
}

/** Reads each staged preset again as an import will, with one total for the bank, and gives it
    its factory sample names; false with error set to the first real cause met: a preset over its
    own limit (named, with its size), presets over the bank's limit together, a preset that cannot
    be read (named), or one that fails the import's checks. */
bool recheckStaged (const Radir& radir, const UserPresetLibrary::PresetFiles& staged, juce::String& error)
{
    // Grows across the loop, while presetBytes starts again at 0 for each file: the first is held
    // to the bank's limit, the second to the preset's. Three presets of 10 MB bring this to 30 MB.
    juce::uint64 bankBytes = 0;

    for (const auto& [file, name] : staged)
    {
        juce::ValueTree kit;
        {
            // Each preset is read against its own limit alone, so that a refusal can say which
            // limit was passed.
            juce::FileInputStream in (file);
            juce::uint64 presetBytes = 0;
            juce::String readError;
            if (in.openedOk())
                kit = Radir::readPortableKit (in, readError, presetBytes);

            // Tested before the kit's validity, so that a preset over its limit is reported by its
            // size and not as unreadable.
            if (presetBytes > portableFiles::maxPresetBytes)
            {
                error = portableFiles::presetTooLargeMessage (unpackedSize (file), name);
                return false;
            }

            if (! kit.isValid())
            {
                error = "Could not read the User preset " + name + ". No soundbank was written.";
                return false;
            }

            bankBytes += presetBytes;
            if (bankBytes > portableFiles::maxBankBytes)
            {
                error = bankTooLarge;
                return false;
            }
        }

        if (! radir.validatePortablePreset (kit, error))
            return false;

        // Compressing again is the slow part of an export, so a preset is rewritten only when a
        // sample gets its factory name.
        auto named = kit.createCopy();
        // The renaming works on a deep copy, so kit still holds the old names for the comparison.
        ZureFactoryNames::normaliseTree (named);
        if (! named.isEquivalentTo (kit))
        {
            juce::String writeError;
            if (! Radir::writePortableKit (named, file, writeError, radir.portableFaults))
            {
                error = writeError.isNotEmpty() ? writeError : cannotPrepareNames;
                return false;
            }
        }
    }

    return true;
}

/** The index of the staged presets, written as "Soundbank.xml" into the folder; false when it
    cannot be written or is larger than an import reads. */
bool writeIndex (const UserPresetLibrary::PresetFiles& staged, const juce::File& indexFile)
{
    juce::ValueTree index (indexType);
    index.setProperty (versionProperty, 1, nullptr);
    for (const auto& [file, name] : staged)
    {
        juce::ValueTree entry (presetType);
        // The bare file name, which is also the entry's name in the archive; an import refuses a
        // name with a slash, backslash or colon.
        entry.setProperty (fileProperty, file.getFileName(), nullptr);
        entry.setProperty (nameProperty, name, nullptr);
        index.appendChild (entry, nullptr);
    }

    juce::MemoryOutputStream text;
    index.createXml()->writeTo (text);
    return text.getDataSize() <= portableFiles::maxBankIndexBytes && indexFile.replaceWithData (text.getData(), text.getDataSize());
}
} // namespace

//==============================================================================
Radir::BankStaging::BankStaging()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zure-soundbank-" + juce::Uuid().toString()))
{
    // A failure shows later, when nothing can be written into it.
    folder.createDirectory();
}

// Removes the staged files on every way out of an export or import, an exception included; false
// means that symbolic links are not followed.
Radir::BankStaging::~BankStaging()
{
    folder.deleteRecursively (false);
}

//==============================================================================
bool Radir::exportUserSoundbank (const juce::File& chosen, juce::String& error, int& count, ReplaceOther replaceOther)
{
    error = {};
    count = 0;

    try
    {
        const BankStaging staging;
        UserPresetLibrary::PresetFiles staged;
        {
            // Held only while the presets are copied out; the slow rechecking and zipping work on
            // the copies after it is released.
            const juce::ScopedLock lock (stateLock);
            if (library != nullptr)
            {
                const auto result = library->snapshotFiles (staging.folder, staged);
                // snapshotFiles may have re-read the index even if it then failed, so banks is
                // brought in line before the result is looked at. Unlike mirrorLibrary, this
                // leaves libraryStatus as it was.
                copyLibraryStubs();
                if (result.failed())
                {
                    error = result.getErrorMessage();
                    return false;
                }
            }
            else
            {
                for (const auto& kit : banks)
                {
                    if (! kit.isValid())
                        continue;

                    // Numbered by position in the bank and not by slot: presets in slots 0 and 4
                    // get the numbers 1 and 2.
                    const auto file = staging.folder.getChildFile (portableFiles::bankEntryName ((int) staged.size() + 1));
                    const auto name = kit.getProperty (kitNameProperty).toString();
                    if (! checkPortableSize (kit, error, name) || ! writePortableKit (kit, file, error, portableFaults))
                        return false;
                    staged.emplace_back (file, name);
                }
            }
        }

        if (staged.empty())
        {
            error = nothingToExport;
            return false;
        }

        const auto target = exportTarget (chosen, portableFiles::soundbankExtension);
        // Asked before the slow work. With refuse, the question goes back in error and nothing is
        // written to the target; the caller can repeat the call with another ReplaceOther value.
        if (replaceOther == ReplaceOther::refuse && exportReplacesOther (chosen, portableFiles::soundbankExtension))
        {
            error = replaceQuestion (target);
            return false;
        }

        if (! recheckStaged (*this, staged, error))
            return false;

        const auto indexFile = staging.folder.getChildFile (portableFiles::bankIndexName);
        if (! writeIndex (staged, indexFile))
        {
            error = cannotCreateIndex;
            return false;
        }

        // Level 0 stores the files as they are, since the presets are compressed already.
        juce::ZipFile::Builder archive;
        for (const auto& preset : staged)
            archive.addFile (preset.first, 0, preset.first.getFileName());
        archive.addFile (indexFile, 0, portableFiles::bankIndexName);

        // The target is replaced only by an archive that an import opens.
        juce::String verifyError;
        const auto written = AtomicFileWrite::write (target, [&archive] (juce::OutputStream& out)
        {
            return archive.writeToStream (out, nullptr);
        }, portableFaults, [&] (const juce::File& temporary)
        {
            if ((juce::uint64) temporary.getSize() > portableFiles::maxBankBytes)
            {
                verifyError = bankTooLarge;
                return false;
            }
            const CheckedZip check (temporary, portableFiles::maxBankEntries);
            // The presets and the index: 3 staged presets must give 4 entries.
            return check.isValid() && check.entries().size() == staged.size() + 1;
        });

        if (! written.written)
        {
            // The most specific cause comes first. verifyError is set only by the size test above,
            // so an archive that fails the entry check gets the general message.
            error = written.diskFull                                  ? diskFullForExport
                    : written.failedAt == AtomicFileWrite::Step::open ? chooseWritableFolder
                    : verifyError.isNotEmpty()                        ? verifyError
                                                                      : cannotSaveBank;
            return false;
        }

        count = (int) staged.size();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        error = cannotSaveBank;
        return false;
    }
}

// Stores the bank's presets in free slots and returns how many, with the first slot used in
// firstSlot. On failure it returns 0, firstSlot is -1 and error gives the reason.
int Radir::importUserSoundbank (const juce::File& bank, juce::String& error, int& firstSlot)
{
    error = {};
    firstSlot = -1;

    try
    {
        const auto size = bank.getSize();
        if (size < 1 || (juce::uint64) size > portableFiles::maxBankBytes)
        {
            error = wrongFileSize;
            return 0;
        }

        const CheckedZip archive (bank, portableFiles::maxBankEntries);
        const auto* indexEntry = archive.find (portableFiles::bankIndexName);
        const int entries = (int) archive.entries().size();
        // An empty bank counts as no bank: there must be the index and at least one preset, so two
        // entries.
        if (! archive.isValid() || indexEntry == nullptr || entries < 2 || indexEntry->size > portableFiles::maxBankIndexBytes)
        {
            error = notABank;
            return 0;
        }

        juce::MemoryBlock indexText;
        if (! archive.readWhole (*indexEntry, portableFiles::maxBankIndexBytes, indexText))
        {
            error = cannotReadIndex;
            return 0;
        }

        const auto index = readIndex (indexText);
        // The index must have one child for each entry but its own: an archive of 5 entries needs
        // 4. A preset that the index leaves out thus makes the import fail instead of being
        // skipped in silence.
        if (! index.hasType (indexType) || (int) index.getProperty (versionProperty) != 1 || index.getNumChildren() != entries - 1)
        {
            error = badIndex;
            return 0;
        }

        // Every preset is read, checked and staged under a name of our own before any slot changes.
        const BankStaging staging;
        UserPresetLibrary::PresetFiles staged;
        std::set<juce::String> listed;
        // One count for the whole bank, handed to each readPortableKit call without a reset, so
        // the unpacked bytes of all its presets add up.
        juce::uint64 unpacked = 0;

        for (const auto& child : index)
        {
            const auto name = child.getProperty (fileProperty).toString();
            const auto* entry = archive.find (name);
            // The entry is named by a bare file name with the preset extension, listed once and
            // present in the archive. The null test must stay before entry->size. A second child
            // with the same name fails at insert, so one file cannot fill two slots.
            if (! child.hasType (presetType) || name.containsAnyOf ("/\\:") || ! name.endsWith (portableFiles::presetExtension)
                || ! listed.insert (name).second || entry == nullptr || entry->size > portableFiles::maxPresetBytes)
            {
                error = invalidEntry;
                return 0;
            }

            const auto stream = archive.open (*entry);
            if (! stream->openedOk())
            {
                error = cannotReadPreset;
                return 0;
            }

            juce::String presetError;
            auto kit = readPortableKit (*stream, presetError, unpacked);
            if (! kit.isValid() || ! validatePortablePreset (kit, presetError))
            {
                error = nothingImported + presetError;
                return 0;
            }

            completeImportedKit (kit, child.getProperty (nameProperty).toString());

            // preset-0, preset-1 and so on: the names from the archive never become paths on disk.
            const auto file = staging.folder.getChildFile ("preset-" + juce::String ((int) staged.size()) + portableFiles::presetExtension);
            if (! writePortableKit (kit, file, error, portableFaults))
                return 0;
            // The name is read back from the completed kit and not from the index, so the
            // library's entry matches the name inside the file.
            staged.emplace_back (file, kit.getProperty (kitNameProperty).toString());
        }

        return storeStagedBank (staged, error, firstSlot);
    }
    catch (const std::bad_alloc&)
    {
        error = nothingImported + portableFiles::tooLargeMessage;
        firstSlot = -1;
        return 0;
    }
}

// Puts the staged presets into free slots, all of them or none. With a library, appendFiles writes
// them to the shared folder and banks is refreshed from it; without one they go straight into
// banks. The count returned is 0 on failure.
int Radir::storeStagedBank (const UserPresetLibrary::PresetFiles& staged, juce::String& error, int& firstSlot)
{
    const juce::ScopedLock lock (stateLock);

    if (library != nullptr)
    {
        std::vector<int> slots;
        const auto result = library->appendFiles (staged, slots);
        mirrorLibrary (result);
        error = libraryStatus;
        if (result.failed() || slots.empty())
            return 0;

        // Slots are handed out in ascending order, so the first is the lowest; the others need not
        // follow it directly.
        firstSlot = slots.front();
        return (int) staged.size();
    }

    const auto free = freeBanks();
    if (free.size() < staged.size())
    {
        error = notEnoughSlots;
        return 0;
    }

    // Every staged preset is read back before the first slot changes.
    std::vector<juce::ValueTree> kits;
    for (const auto& preset : staged)
    {
        juce::FileInputStream in (preset.first);
        if (! in.openedOk())
        {
            error = cannotReadStaged;
            return 0;
        }

        juce::uint64 unpacked = 0;
        kits.push_back (readPortableKit (in, error, unpacked));
        if (! kits.back().isValid())
            return 0;
    }

    // Plain assignments from here on. With slots 2, 5 and 7 free, two kits go to 2 and 5.
    for (size_t i = 0; i < kits.size(); ++i)
        banks[(size_t) free[i]] = kits[i];

    firstSlot = free.front();
    return (int) kits.size();
}
