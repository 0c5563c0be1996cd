#include "Plugin.h"

#include "content/files/OrderedJobs.h"
#include "content/formats/CheckedValueTree.h"
#include "content/formats/CompressedTree.h"
#include "content/formats/DeflateSplice.h"
#include "content/formats/CheckedZip.h"
#include "content/library/PortableFiles.h"
#include "content/state/SafeStateXml.h"
#include "content/presets/ZureFactoryNames.h"

#include <atomic>
#include <deque>
#include <iterator>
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

/** One preset of a bank being imported: its entry and index name, and what reading it gave. */
struct BankPreset
{
    const CheckedZip::Entry* entry = nullptr;
    juce::String fallbackName;
    juce::ValueTree kit;
    juce::String error;
    juce::uint64 unpacked = 0, completedBytes = 0;
    /** A preset file of the completed kit made of the bank's own file: the file itself when
        completing the kit changed nothing, or a splice of it that keeps the file's blocks after
        the changes; null when neither can be made. */
    std::shared_ptr<juce::MemoryBlock> stored;
    bool opened = false;
    /** Its read stopped to keep the reads under way within the bank's limit. */
    bool deferred = false;
};

/** The unpacked bytes held by a bank's presets, the ones met and the ones being read, kept within
    the bank's own limit while several are read at once. The read of the preset to be met next
    always goes on, held to a preset's own limit, as it would if the presets were read one after
    another; any other read that would pass the limit stops, to be read again in its turn. A bank
    that passes the limit fails at that preset, or at an earlier one, either way. */
class ReadingRoom
{
public:
    /** Counts preset i's read, which held before bytes, as holding now; whether it may go on. */
    bool admit (size_t i, juce::uint64 before, juce::uint64 now)
    {
        const auto total = held.fetch_add (now - before) + (now - before);
        return i == next.load() || total <= portableFiles::maxBankBytes;
    }

    /** A read that stopped gave up what it held. */
    void release (juce::uint64 bytes) { held -= bytes; }

    /** Preset i was met: what it holds counts on as part of the bank, and the next one's read
        always goes on. */
    void met (size_t i) { next = i + 1; }

private:
    std::atomic<juce::uint64> held { 0 };
    std::atomic<size_t> next { 0 };
};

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
    juce::FileInputStream in (file);
    juce::GZIPDecompressorInputStream zlib (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::HeapBlock<char> step (65536);
    juce::uint64 total = 0;
    for (int got; (got = zlib.read (step.get(), 65536)) > 0;)
        total += (juce::uint64) got;
    return total;
}

/** What an export says of a preset that does not read back as one. */
juce::String unreadablePreset (const juce::String& name)
{
    return "Could not read the User preset " + name + ". No soundbank was written.";
}

/** What checking one staged preset again gave. */
struct Recheck
{
    bool read = false, checked = false, named = true;
    juce::uint64 unpacked = 0;
    juce::String error;
};

/** Reads each staged preset again as an import will, with one total for the bank, and gives it
    its factory sample names; false with error set to the first real cause met: a preset over its
    own limit (named, with its size), presets over the bank's limit together, a preset that cannot
    be read (named), or one that fails the import's checks. The presets are checked side by side
    and met in order, so the cause reported is the first in the bank's order. */
bool recheckStaged (const Radir& radir, const UserPresetLibrary::PresetFiles& staged, juce::String& error,
                    const progressStreams::Report& report)
{
    std::vector<Recheck> checks (staged.size());
    juce::uint64 bankBytes = 0;

    return orderedJobs::run (staged.size(), [&] (size_t i)
    {
        const auto& file = staged[i].first;
        auto& check = checks[i];
        juce::ValueTree kit;
        {
            // Each preset is read against its own limit alone, so that a refusal can say which
            // limit was passed.
            juce::FileInputStream in (file);
            if (in.openedOk())
                kit = Radir::readPortableKit (in, check.error, check.unpacked);
        }

        check.read = kit.isValid();
        check.checked = check.read && check.unpacked <= portableFiles::maxPresetBytes
                        && radir.validatePortablePreset (kit, check.error);
        if (! check.checked)
            return;

        // Compressing again is the slow part of an export, so a preset is rewritten only when a
        // sample gets its factory name. The tree is this reader's own, so it is named in place.
        if (ZureFactoryNames::normaliseTree (kit))
            check.named = Radir::writePortableKit (kit, file, check.error, radir.portableFaults);
    }, [&] (size_t i)
    {
        const auto check = std::move (checks[i]);
        const auto& [file, name] = staged[i];

        if (report != nullptr && ! report ((double) i / (double) staged.size()))
        {
            error = cannotSaveBank;
            return false;
        }

        if (check.unpacked > portableFiles::maxPresetBytes)
        {
            error = portableFiles::presetTooLargeMessage (unpackedSize (file), name);
            return false;
        }

        if (! check.read)
        {
            error = unreadablePreset (name);
            return false;
        }

        bankBytes += check.unpacked;
        if (bankBytes > portableFiles::maxBankBytes)
        {
            error = bankTooLarge;
            return false;
        }

        if (! check.checked)
        {
            error = check.error;
            return false;
        }

        if (! check.named)
        {
            error = check.error.isNotEmpty() ? check.error : cannotPrepareNames;
            return false;
        }

        return true;
    });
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
        bool stagedLocally = false;
        {
            const juce::ScopedLock lock (stateLock);
            if (library != nullptr)
            {
                const auto result = library->snapshotFiles (staging.folder, staged);
                copyLibraryStubs();
                if (result.failed())
                {
                    error = result.getErrorMessage();
                    return false;
                }
            }
            else
            {
                stagedLocally = true;
                if (! stageLocalPresets (usedBanks(), staging, staged, error))
                    return false;
            }
        }

        if (! packSoundbank (staging, staged, stagedLocally, chosen, replaceOther, error, {}))
            return false;

        count = (int) staged.size();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        error = cannotSaveBank;
        return false;
    }
}

std::vector<juce::ValueTree> Radir::usedBanks() const
{
    std::vector<juce::ValueTree> kits;
    for (const auto& kit : banks)
        if (kit.isValid())
            kits.push_back (kit);
    return kits;
}

bool Radir::stageLocalPresets (const std::vector<juce::ValueTree>& kits, const BankStaging& staging,
                               UserPresetLibrary::PresetFiles& staged, juce::String& error) const
{
    // The kits are compressed side by side; only reading them happens off this thread, which waits
    // here meanwhile, so nothing changes them. Each is checked as an import would check the file
    // written of it, from the same tree, so the export need not read the files back; the causes
    // are met in slot order, as the check of the files would meet them.
    struct Staging
    {
        juce::uint64 bytes = 0;
        juce::String error, checkError;
        bool written = false, readable = false, checked = false;
    };
    std::vector<Staging> results (kits.size());
    juce::uint64 bankBytes = 0;
    const auto fileOf = [&staging] (size_t i) { return staging.folder.getChildFile (portableFiles::bankEntryName ((int) i + 1)); };
    const auto nameOf = [&kits] (size_t i) { return kits[i].getProperty (kitNameProperty).toString(); };

    return orderedJobs::run (kits.size(), [&] (size_t i)
    {
        auto& result = results[i];
        auto named = kits[i].createCopy();
        ZureFactoryNames::normaliseTree (named);
        result.bytes = portablePresetBytes (named);
        result.written = checkPortableSize (named, result.error, nameOf (i))
                         && writePortableKit (named, fileOf (i), result.error, portableFaults);
        result.readable = result.written && CheckedValueTree::accepts (named, CheckedValueTree::Limits {});
        result.checked = result.readable && validatePortablePreset (named, result.checkError);
    }, [&] (size_t i)
    {
        const auto& result = results[i];
        bankBytes += result.bytes;
        const bool fits = bankBytes <= portableFiles::maxBankBytes;
        if (! result.written)
            error = result.error;
        else if (! result.readable)
            error = unreadablePreset (nameOf (i));
        else if (! fits)
            error = bankTooLarge;
        else if (! result.checked)
            error = result.checkError;
        else
            staged.emplace_back (fileOf (i), nameOf (i));
        return result.checked && fits;
    });
}

bool Radir::packSoundbank (const BankStaging& staging, const UserPresetLibrary::PresetFiles& staged, bool checkedWhenStaged,
                           const juce::File& chosen, ReplaceOther replaceOther, juce::String& error,
                           const progressStreams::Report& report) const
{
    if (staged.empty())
    {
        error = nothingToExport;
        return false;
    }

    const auto target = exportTarget (chosen, portableFiles::soundbankExtension);
    if (replaceOther == ReplaceOther::refuse && exportReplacesOther (chosen, portableFiles::soundbankExtension))
    {
        error = replaceQuestion (target);
        return false;
    }

    if (! checkedWhenStaged && ! recheckStaged (*this, staged, error, progressStreams::phase (report, 0.0, 0.5)))
        return false;

    const auto indexFile = staging.folder.getChildFile (portableFiles::bankIndexName);
    if (! writeIndex (staged, indexFile))
    {
        error = cannotCreateIndex;
        return false;
    }

    juce::ZipFile::Builder archive;
    juce::uint64 archiveBytes = 0;
    for (const auto& preset : staged)
    {
        archive.addFile (preset.first, 0, preset.first.getFileName());
        archiveBytes += (juce::uint64) juce::jmax ((juce::int64) 0, preset.first.getSize());
    }
    archive.addFile (indexFile, 0, portableFiles::bankIndexName);

    // The target is replaced only by an archive that an import opens.
    juce::String verifyError;
    const auto written = AtomicFileWrite::write (target, [&archive, &report, archiveBytes] (juce::OutputStream& out)
    {
        progressStreams::Output reported (out, archiveBytes, progressStreams::phase (report, 0.5, 1.0));
        return archive.writeToStream (reported, nullptr) && ! reported.stopped();
    }, portableFaults, [&] (const juce::File& temporary)
    {
        if ((juce::uint64) temporary.getSize() > portableFiles::maxBankBytes)
        {
            verifyError = bankTooLarge;
            return false;
        }
        const CheckedZip check (temporary, portableFiles::maxBankEntries);
        return check.isValid() && check.entries().size() == staged.size() + 1;
    });

    if (! written.written)
    {
        error = written.diskFull                                  ? diskFullForExport
                : written.failedAt == AtomicFileWrite::Step::open ? chooseWritableFolder
                : verifyError.isNotEmpty()                        ? verifyError
                                                                  : cannotSaveBank;
        return false;
    }

    return true;
}

bool Radir::startExportingUserSoundbank (const juce::File& chosen, ReplaceOther replaceOther)
{
    if (presetFileJobs.busy())
        return false;

    // The slot files are copied by a copy of the library on the worker; in local mode the kits
    // themselves are copied here.
    std::shared_ptr<UserPresetLibrary> worker;
    std::vector<juce::ValueTree> kits;
    {
        const juce::ScopedLock lock (stateLock);
        if (library != nullptr)
            worker = library->copy();
        else
            for (const auto& kit : usedBanks())
                kits.push_back (kit.createCopy());
    }

    return startPresetFileJob ("Exporting the User soundbank", [this, worker, kits, chosen, replaceOther]
                                                               (const PresetFileJobs::Progress& report) mutable
    {
        juce::String error;
        int count = 0;
        bool snapshotTaken = false;
        try
        {
            const BankStaging staging;
            UserPresetLibrary::PresetFiles staged;
            bool ready = true;
            if (worker != nullptr)
            {
                const auto result = worker->snapshotFiles (staging.folder, staged);
                snapshotTaken = true;
                error = result.getErrorMessage();
                ready = result.wasOk();
            }
            else
            {
                ready = stageLocalPresets (kits, staging, staged, error);
                kits.clear();
            }

            if (ready && packSoundbank (staging, staged, worker == nullptr, chosen, replaceOther, error, progressStreams::phase (report, 0.1, 1.0)))
                count = (int) staged.size();
        }
        catch (const std::bad_alloc&)
        {
            error = cannotSaveBank;
            count = 0;
        }

        return [this, worker, snapshotTaken, count, error]
        {
            if (snapshotTaken && library != nullptr)
            {
                const juce::ScopedLock lock (stateLock);
                library->adopt (*worker);
                copyLibraryStubs();
            }

            presetFileOutcome = PresetFileOutcome { PresetFileOutcome::Operation::exportBank, count > 0, -1, count, {},
                                                    count > 0 ? juce::String() : error };
        };
    });
}

int Radir::importUserSoundbank (const juce::File& bank, juce::String& error, int& firstSlot)
{
    error = {};
    firstSlot = -1;

    try
    {
        // Every preset is read and checked before any slot changes. In shared mode each is staged
        // under a name of our own, in the background while the next ones are read; all of them
        // were read before any of those writes failed, so a failed write is the first failure.
        // Local mode keeps the kits themselves for the slots: files written only to be read back
        // at once would add nothing but their compressing. This runs on the message thread, the
        // one that switches between the modes.
        const bool shared = library != nullptr;
        const BankStaging staging;
        UserPresetLibrary::PresetFiles staged;
        std::vector<juce::ValueTree> kits;
        orderedJobs::Background writes;
        const auto read = readSoundbank (bank, error, {}, [&] (const juce::ValueTree& kit,
                                                               std::shared_ptr<const juce::MemoryBlock> presetBytes, juce::String&)
        {
            if (! shared)
            {
                kits.push_back (kit);
                return true;
            }

            const auto file = staging.folder.getChildFile ("preset-" + juce::String ((int) staged.size()) + portableFiles::presetExtension);
            writes.add ([this, kit, file, stored = std::move (presetBytes)] (juce::String& writeError)
            {
                return stored != nullptr ? portableFiles::writeEncodedKit (*stored, file, writeError, portableFaults)
                                         : writePortableKit (kit, file, writeError, portableFaults);
            });
            staged.emplace_back (file, kit.getProperty (kitNameProperty).toString());
            return true;
        });

        juce::String writeError;
        if (! writes.finish (writeError))
        {
            error = writeError;
            return 0;
        }
        if (! read)
            return 0;
        if (shared)
            return storeStagedBank (staged, error, firstSlot);

        const juce::ScopedLock lock (stateLock);
        return storeLocalBank (kits, error, firstSlot);
    }
    catch (const std::bad_alloc&)
    {
        error = nothingImported + portableFiles::tooLargeMessage;
        firstSlot = -1;
        return 0;
    }
}

bool Radir::readSoundbank (const juce::File& bank, juce::String& error, const progressStreams::Report& report,
                           const std::function<bool (const juce::ValueTree& kit, std::shared_ptr<const juce::MemoryBlock> stored,
                                                     juce::String& error)>& keep) const
{
    const auto size = bank.getSize();
    if (size < 1 || (juce::uint64) size > portableFiles::maxBankBytes)
    {
        error = wrongFileSize;
        return false;
    }

    const CheckedZip archive (bank, portableFiles::maxBankEntries);
    const auto* indexEntry = archive.find (portableFiles::bankIndexName);
    const int entries = (int) archive.entries().size();
    if (! archive.isValid() || indexEntry == nullptr || entries < 2 || indexEntry->size > portableFiles::maxBankIndexBytes)
    {
        error = notABank;
        return false;
    }

    juce::MemoryBlock indexText;
    if (! archive.readWhole (*indexEntry, portableFiles::maxBankIndexBytes, indexText))
    {
        error = cannotReadIndex;
        return false;
    }

    const auto index = readIndex (indexText);
    if (! index.hasType (indexType) || (int) index.getProperty (versionProperty) != 1 || index.getNumChildren() != entries - 1)
    {
        error = badIndex;
        return false;
    }

    // The entries are checked in the order of the index up to the first refused one; the presets
    // before it are read and checked side by side, and met in order, so that the first failure in
    // the bank's order is the one reported, as if they had been read one after another.
    std::set<juce::String> listed;
    std::vector<BankPreset> presets;
    for (const auto& child : index)
    {
        const auto name = child.getProperty (fileProperty).toString();
        const auto* entry = archive.find (name);
        if (! child.hasType (presetType) || name.containsAnyOf ("/\\:") || ! name.endsWith (portableFiles::presetExtension)
            || ! listed.insert (name).second || entry == nullptr || entry->size > portableFiles::maxPresetBytes)
            break;

        auto& preset = presets.emplace_back();
        preset.entry = entry;
        preset.fallbackName = child.getProperty (nameProperty).toString();
    }

    // A hostile bank's presets may each unpack to the limit of one preset, and its total is only
    // known as they are met: the reads under way stop short of holding more than the bank's own
    // limit together with the presets met (ReadingRoom). What each keeps for a splice adds at
    // most a quarter of the bank's limit for all of them.
    ReadingRoom room;
    const auto keepLimit = portableFiles::maxBankBytes / 4 / (juce::uint64) (orderedJobs::threads() + 1);
    // A stop asked for by the report ends the reads under way, which then fail as a cut preset does.
    std::atomic<bool> halted { false };
    juce::uint64 unpacked = 0;

    const auto readPreset = [&] (size_t i)
    {
        auto& preset = presets[i];
        const auto stream = archive.open (*preset.entry);
        preset.opened = stream->openedOk();
        if (! preset.opened)
            return;

        // Each preset against its own limit; the bank's total is added up in order as they are met.
        deflateSplice::Source source;
        juce::uint64 counted = 0;
        compressedTree::ReadOptions options;
        options.kept = &source;
        options.keepLimit = keepLimit;
        options.proceed = [&room, &counted, &preset, i] (juce::uint64 inflated)
        {
            preset.deferred = ! room.admit (i, counted, inflated);
            counted = inflated;
            return ! preset.deferred;
        };
        {
            progressStreams::Input reported (*stream, [&halted] (double) { return ! halted.load(); });
            preset.kit = portableFiles::readKit (reported, preset.error, preset.unpacked, options);
        }
        if (preset.deferred)
        {
            room.release (counted);
            preset.kit = {};
            return;
        }
        room.admit (i, counted, juce::jmax (counted, preset.unpacked));

        if (! preset.kit.isValid() || ! validatePortablePreset (preset.kit, preset.error))
        {
            preset.kit = {};
            return;
        }

        // The completed kit's binary form gives its size and, compared with the bytes the file
        // inflated to, what of the file may be written again. A file too large to keep is only
        // measured, so that no read holds a second copy of a large kit.
        completeImportedKit (preset.kit, preset.fallbackName);
        if (source.zlib.isEmpty())
        {
            preset.completedBytes = portablePresetBytes (preset.kit);
            return;
        }

        juce::MemoryBlock completed (preset.unpacked + 64);
        {
            juce::MemoryOutputStream out (completed, false);
            preset.kit.writeToStream (out);
        }
        preset.completedBytes = completed.getSize();
        if (auto spliced = deflateSplice::spliceKept (source, completed))
            preset.stored = std::make_shared<juce::MemoryBlock> (std::move (*spliced));
    };

    const auto read = orderedJobs::run (presets.size(), readPreset, [&] (size_t i)
    {
        // A read stopped for room is read again now that it is the one met next, which always
        // goes on.
        if (presets[i].deferred)
        {
            BankPreset again;
            again.entry = presets[i].entry;
            again.fallbackName = presets[i].fallbackName;
            presets[i] = std::move (again);
            readPreset (i);
        }
        auto preset = std::move (presets[i]);
        if (report != nullptr && ! report ((double) i / (double) index.getNumChildren()))
            halted = true;

        if (! preset.opened)
        {
            error = cannotReadPreset;
            return false;
        }

        unpacked += preset.unpacked;
        if (unpacked > portableFiles::maxBankBytes)
        {
            error = nothingImported + portableFiles::tooLargeMessage;
            return false;
        }

        if (! preset.kit.isValid())
        {
            error = nothingImported + preset.error;
            return false;
        }

        // What the writer of a staged preset would refuse; checked here, in the bank's order, so
        // that it holds for kits that go into the slots without a file too.
        if (preset.completedBytes > portableFiles::maxPresetBytes)
        {
            error = portableFiles::presetTooLargeMessage (preset.completedBytes);
            return false;
        }

        room.met (i);
        return keep (preset.kit, std::move (preset.stored), error);
    });

    if (! read)
        return false;

    if (presets.size() < (size_t) index.getNumChildren())
    {
        error = invalidEntry;
        return false;
    }

    return true;
}

bool Radir::startImportingUserSoundbank (const juce::File& bank)
{
    std::shared_ptr<UserPresetLibrary> worker;
    if (library != nullptr)
        worker = library->copy();

    return startPresetFileJob ("Importing " + bank.getFileName(), [this, bank, worker] (const PresetFileJobs::Progress& report)
    {
        juce::String error;
        std::vector<juce::ValueTree> kits;
        std::optional<juce::Result> stored;
        std::vector<int> slots;
        try
        {
            // Shared mode stages each preset in the library's folder at once, so that adding them
            // is a rename; local mode keeps the kits for the slots.
            // The presets are staged in the background while the next ones are read (see
            // importUserSoundbank); a deque keeps each in place for the write that fills it.
            std::deque<UserPresetLibrary::StagedPreset> staged;
            orderedJobs::Background writes;
            const auto read = readSoundbank (bank, error, report, [&] (const juce::ValueTree& kit,
                                                                       std::shared_ptr<const juce::MemoryBlock> presetBytes, juce::String&)
            {
                if (worker == nullptr)
                {
                    kits.push_back (kit);
                    return true;
                }

                writes.add ([&worker, kit, &preset = staged.emplace_back(), stored = std::move (presetBytes)] (juce::String& writeError)
                {
                    const auto written = worker->stage (kit, preset, {}, stored.get());
                    writeError = written.getErrorMessage();
                    return written.wasOk();
                });
                return true;
            });

            juce::String writeError;
            if (! writes.finish (writeError))
                error = writeError;
            else if (read && worker != nullptr)
            {
                std::vector<UserPresetLibrary::StagedPreset> ready (std::make_move_iterator (staged.begin()), std::make_move_iterator (staged.end()));
                stored = worker->appendStaged (ready, slots);
            }
        }
        catch (const std::bad_alloc&)
        {
            error = nothingImported + portableFiles::tooLargeMessage;
            kits.clear();
            stored.reset();
        }

        return [this, worker, kits, stored, slots, error]() mutable
        {
            PresetFileOutcome outcome { PresetFileOutcome::Operation::import };
            {
                const juce::ScopedLock lock (stateLock);
                if (stored.has_value() && library != nullptr)
                {
                    adoptLibraryWork (*worker, *stored);
                    error = libraryStatus;
                    outcome.count = stored->wasOk() && ! slots.empty() ? (int) slots.size() : 0;
                    outcome.slot = outcome.count > 0 ? slots.front() : -1;
                }
                else if (! kits.empty())
                {
                    outcome.count = storeLocalBank (kits, error, outcome.slot);
                }
            }

            outcome.succeeded = outcome.count > 0;
            outcome.error = outcome.succeeded ? juce::String() : error;
            presetFileOutcome = outcome;
        };
    });
}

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

        firstSlot = slots.front();
        return (int) staged.size();
    }

    // Only shared mode stages files; the library went away while they were being written.
    error = cannotReadStaged;
    return 0;
}

int Radir::storeLocalBank (const std::vector<juce::ValueTree>& kits, juce::String& error, int& firstSlot)
{
    const auto free = freeBanks();
    if (free.size() < kits.size())
    {
        error = notEnoughSlots;
        return 0;
    }

    for (size_t i = 0; i < kits.size(); ++i)
        banks[(size_t) free[i]] = kits[i];

    firstSlot = free.front();
    return (int) kits.size();
}
