#include "Plugin.h"

#include "content/files/OrderedJobs.h"
#include "content/files/ScratchBuffers.h"
#include "content/formats/CheckedValueTree.h"
#include "content/formats/CompressedTree.h"
#include "content/formats/DeflateSplice.h"
#include "content/formats/CheckedZip.h"
#include "content/formats/StoredZipWriter.h"
#include "content/formats/TreeBinaryWriter.h"
#include "content/formats/WatchedTreeBytes.h"
#include "content/library/PortableFiles.h"
#include "content/state/SafeStateXml.h"
#include "content/presets/ZureFactoryNames.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <iterator>
#include <new>
#include <optional>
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

/** One preset file's bytes as they go into a soundbank, with the checksum the archive gives them. */
struct PresetBytes
{
    SlotFileBytes::Bytes bytes;
    juce::uint32 crc = 0;

    void set (SlotFileBytes::Bytes written)
    {
        bytes = std::move (written);
        crc = StoredZipWriter::checksum (bytes->getData(), bytes->getSize());
    }
};

/** The tree's preset file in memory, from bytes offered for it when they hold it (the offered
    block itself when nothing had to change); null when compressing failed. */
SlotFileBytes::Bytes presetFileOf (ReadOnlyBytes binary, const SlotFileBytes::Bytes& offered)
{
    // Written straight into the block that is kept, with room for what a kit usually compresses
    // to at once, instead of growing a step at a time and being copied once more at the end.
    juce::MemoryBlock file;
    {
        juce::MemoryOutputStream out (file, false);
        out.preallocate (binary.getSize() / 2);
        if (! compressedTree::writeBinary (binary, out, offered.get()))
            return nullptr;
    }
    if (offered != nullptr && file == *offered)
        return offered;
    return std::make_shared<const juce::MemoryBlock> (std::move (file));
}

/** What making one staged preset ready again gave. */
struct Recheck
{
    bool read = false, checked = false, named = true;
    juce::uint64 unpacked = 0;
    juce::String error;
    PresetBytes file;
};

/** Reads one staged preset as an import will, against its own limit alone (so that a refusal can
    say which limit was passed), and keeps its bytes for the archive: the file as it is, or written
    anew when a sample gets its factory name. */
void recheckStaged (const Radir& radir, const juce::File& file, Recheck& check)
{
    // The bytes are read once, for the check and the archive alike, up to a quarter of a preset's
    // limit (as an import keeps them), so that the presets under way hold little more than their
    // trees; a larger file is read as a stream, and again when it goes into the archive.
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return;

    auto bytes = std::make_shared<juce::MemoryBlock>();
    juce::ValueTree kit;
    if ((juce::uint64) in.getTotalLength() <= portableFiles::maxPresetBytes / 4)
    {
        in.readIntoMemoryBlock (*bytes);
        juce::MemoryInputStream kept (*bytes, false);
        kit = Radir::readPortableKit (kept, check.error, check.unpacked);
    }
    else
    {
        kit = Radir::readPortableKit (in, check.error, check.unpacked);
    }

    check.read = kit.isValid();
    check.checked = check.read && check.unpacked <= portableFiles::maxPresetBytes && radir.validatePortablePreset (kit, check.error);
    if (! check.checked)
        return;

    // Compressing again is the slow part of an export, so a preset is rewritten only when a sample
    // gets its factory name. The tree is this reader's own, so it is named in place.
    if (! ZureFactoryNames::normaliseTree (kit))
    {
        if (! bytes->isEmpty())
            check.file.set (std::move (bytes));
        return;
    }

    const auto binary = compressedTree::binaryOf (kit);
    check.named = binary.getSize() <= portableFiles::maxPresetBytes;
    if (! check.named)
    {
        check.error = portableFiles::presetTooLargeMessage (binary.getSize());
        return;
    }

    const auto renamed = presetFileOf (binary, nullptr);
    check.named = renamed != nullptr;
    if (check.named)
        check.file.set (renamed);
}

/** The index of a soundbank's entries (each an entry's file name and its preset's name). */
juce::MemoryBlock indexOf (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ValueTree index (indexType);
    index.setProperty (versionProperty, 1, nullptr);
    for (const auto& [file, name] : entries)
    {
        juce::ValueTree entry (presetType);
        entry.setProperty (fileProperty, file, nullptr);
        entry.setProperty (nameProperty, name, nullptr);
        index.appendChild (entry, nullptr);
    }

    juce::MemoryOutputStream text;
    index.createXml()->writeTo (text);
    return text.getMemoryBlock();
}

/** The used slots of the processor's own, ascending, with their kits and the file bytes kept for
    them: what an export from the slots takes. */
struct UsedSlots
{
    std::vector<size_t> slots;
    std::vector<juce::ValueTree> kits;
    std::vector<SlotFileBytes::Bytes> offered;

    template <typename Banks>
    UsedSlots (const Banks& banks, SlotFileBytes& kept)
    {
        kept.forgetReplaced (banks);
        for (size_t slot = 0; slot < banks.size(); ++slot)
        {
            if (! banks[slot].isValid())
                continue;
            slots.push_back (slot);
            kits.push_back (banks[slot]);
            offered.push_back (kept.find (slot, banks[slot]));
        }
    }

    /** After an export: what it wrote of each kit, kept while its slot still holds it. */
    template <typename Banks>
    void keepWritten (const Banks& banks, SlotFileBytes& kept, const std::vector<SlotFileBytes::Bytes>& written) const
    {
        for (size_t i = 0; i < slots.size() && i < written.size(); ++i)
            if (banks[slots[i]] == kits[i])
                kept.keep (slots[i], kits[i], written[i]);
    }
};

/** Takes bytes and keeps none. */
class DiscardedOutput final : public juce::OutputStream
{
public:
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return position; }
    bool write (const void*, size_t size) override
    {
        position += (juce::int64) size;
        return true;
    }

private:
    juce::int64 position = 0;
};

/** Says how far an export is, in presets; false, with the export's message, when asked to stop. */
bool reportPreset (const progressStreams::Report& report, size_t i, size_t count, juce::String& error)
{
    if (report == nullptr || report ((double) i / (double) count))
        return true;
    error = cannotSaveBank;
    return false;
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
        std::optional<BankStaging> staging;
        UserPresetLibrary::PresetFiles staged;
        std::optional<UsedSlots> used;
        std::vector<SlotFileBytes::Bytes> written;
        {
            const juce::ScopedLock lock (stateLock);
            if (library != nullptr)
            {
                staging.emplace();
                const auto result = library->snapshotFiles (staging->folder, staged);
                copyLibraryStubs();
                if (result.failed())
                {
                    error = result.getErrorMessage();
                    return false;
                }
            }
            else
            {
                used.emplace (banks, slotFileBytes);
            }
        }

        // The slots' kits are only read, on other threads while this one, which owns them, waits.
        if (! used.has_value())
        {
            if (! exportStagedPresets (staged, chosen, replaceOther, error, {}))
                return false;
            count = (int) staged.size();
            return true;
        }

        if (! exportLocalPresets (used->kits, used->offered, written, chosen, replaceOther, error, {}))
            return false;

        const juce::ScopedLock lock (stateLock);
        used->keepWritten (banks, slotFileBytes, written);
        count = (int) used->kits.size();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        error = cannotSaveBank;
        return false;
    }
}

bool Radir::exportLocalPresets (const std::vector<juce::ValueTree>& kits, const std::vector<SlotFileBytes::Bytes>& offered,
                                std::vector<SlotFileBytes::Bytes>& written, const juce::File& chosen, ReplaceOther replaceOther,
                                juce::String& error, const progressStreams::Report& report) const
{
    // The kits are made ready side by side and put in in slot order, so that the cause reported is
    // the first in the bank's order. Each is checked as an import would check its file, from the
    // binary tree the file is made of (by the import's own reader, which makes no tree of it) and
    // the kit itself, so the export need not read the files back; each file is made
    // from its binary tree, which is measured once, and a kit is copied only when naming changes
    // it. The files are staged as the presets of a bank are, and go into the archive from memory.
    const BankStaging staging;
    ScratchBuffers scratch;
    struct Ready
    {
        PresetBytes file;
        juce::uint64 bytes = 0;
        juce::String error, checkError;
        bool written = false, readable = false, checked = false;
    };
    std::vector<Ready> results (kits.size());
    std::vector<std::pair<juce::String, juce::String>> entries;
    for (size_t i = 0; i < kits.size(); ++i)
        entries.emplace_back (portableFiles::bankEntryName ((int) i + 1), kits[i].getProperty (kitNameProperty).toString());
    written.assign (kits.size(), nullptr);

    return packSoundbank (entries, [&] (StoredZipWriter& archive, juce::String& presetError)
    {
        juce::uint64 bankBytes = 0;
        return orderedJobs::run (kits.size(), [&] (size_t i)
        {
            auto& result = results[i] = {};
            const auto named = ZureFactoryNames::named (kits[i]);
            {
                ScratchBuffers::Lease binaryForm (scratch);
                TreeBinaryWriter().write (named, binaryForm);
                const auto binary = binaryForm.written();
                result.bytes = binary.getSize();
                if (result.bytes > portableFiles::maxPresetBytes)
                {
                    result.error = portableFiles::presetTooLargeMessage (result.bytes, entries[i].second);
                    return;
                }

                auto file = presetFileOf (binary, i < offered.size() ? offered[i] : nullptr);
                if (file == nullptr)
                {
                    result.error = cannotSaveBank;
                    return;
                }
                result.written = portableFiles::writeEncodedKit (*file, staging.folder.getChildFile (entries[i].first), result.error, portableFaults);
                if (! result.written)
                    return;
                result.file.set (std::move (file));
                result.readable = CheckedValueTree::acceptsBytes (binary.getData(), binary.getSize(), CheckedValueTree::Limits {});
            }
            result.checked = result.readable && validatePortablePreset (named, result.checkError);
        }, [&] (size_t i)
        {
            auto result = std::move (results[i]);
            if (! reportPreset (report, i, kits.size(), presetError))
                return false;

            bankBytes += result.bytes;
            const bool fits = bankBytes <= portableFiles::maxBankBytes;
            if (! result.written)
                presetError = result.error;
            else if (! result.readable)
                presetError = unreadablePreset (entries[i].second);
            else if (! fits)
                presetError = bankTooLarge;
            else if (! result.checked)
                presetError = result.checkError;
            else if (! archive.add (entries[i].first, result.file.bytes->getData(), result.file.bytes->getSize(), result.file.crc))
                presetError = bankTooLarge;
            else
                written[i] = std::move (result.file.bytes);

            // Its staged copy has served once its preset is in: gone now, while the other threads
            // still work, instead of with the folder once the archive is whole.
            if (result.written)
                staging.folder.getChildFile (entries[i].first).deleteFile();
            return written[i] != nullptr;
        });
    }, chosen, replaceOther, error);
}

bool Radir::exportStagedPresets (const UserPresetLibrary::PresetFiles& staged, const juce::File& chosen, ReplaceOther replaceOther,
                                 juce::String& error, const progressStreams::Report& report) const
{
    // Each staged preset is read again as an import will, with one total for the bank, and given
    // its factory sample names. The presets are checked side by side and met in order, so the
    // cause reported is the first in the bank's order.
    std::vector<Recheck> checks (staged.size());
    std::vector<std::pair<juce::String, juce::String>> entries;
    for (const auto& [file, name] : staged)
        entries.emplace_back (file.getFileName(), name);

    return packSoundbank (entries, [&] (StoredZipWriter& archive, juce::String& presetError)
    {
        juce::uint64 bankBytes = 0;
        return orderedJobs::run (staged.size(), [&] (size_t i)
        {
            recheckStaged (*this, staged[i].first, checks[i] = {});
        }, [&] (size_t i)
        {
            const auto check = std::move (checks[i]);
            const auto& [file, name] = staged[i];
            if (! reportPreset (report, i, staged.size(), presetError))
                return false;

            if (check.unpacked > portableFiles::maxPresetBytes)
            {
                presetError = portableFiles::presetTooLargeMessage (unpackedSize (file), name);
                return false;
            }

            if (! check.read)
            {
                presetError = unreadablePreset (name);
                return false;
            }

            bankBytes += check.unpacked;
            if (bankBytes > portableFiles::maxBankBytes)
            {
                presetError = bankTooLarge;
                return false;
            }

            if (! check.checked)
            {
                presetError = check.error;
                return false;
            }

            if (! check.named)
            {
                presetError = check.error.isNotEmpty() ? check.error : cannotPrepareNames;
                return false;
            }

            // A preset too large to be kept while it was checked is read again now.
            auto bytes = check.file;
            if (bytes.bytes == nullptr)
            {
                auto whole = std::make_shared<juce::MemoryBlock>();
                if (! file.loadFileAsData (*whole))
                {
                    presetError = unreadablePreset (name);
                    return false;
                }
                bytes.set (std::move (whole));
            }

            if (! archive.add (entries[i].first, bytes.bytes->getData(), bytes.bytes->getSize(), bytes.crc))
            {
                presetError = bankTooLarge;
                return false;
            }
            return true;
        });
    }, chosen, replaceOther, error);
}

bool Radir::packSoundbank (const std::vector<std::pair<juce::String, juce::String>>& entries,
                           const std::function<bool (StoredZipWriter& archive, juce::String& error)>& writePresets,
                           const juce::File& chosen, ReplaceOther replaceOther, juce::String& error) const
{
    if (entries.empty())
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

    // The presets go into the archive as each is ready and found good, with the index after them;
    // the first refusal ends the write, and the target is replaced only by an archive that an
    // import opens.
    const auto index = indexOf (entries);
    juce::String presetError, verifyError;
    const auto written = AtomicFileWrite::write (target, [&] (juce::OutputStream& out)
    {
        StoredZipWriter archive (out);
        if (! writePresets (archive, presetError))
            return false;

        if (index.getSize() > portableFiles::maxBankIndexBytes
            || ! archive.add (portableFiles::bankIndexName, index.getData(), index.getSize(),
                              StoredZipWriter::checksum (index.getData(), index.getSize())))
        {
            presetError = cannotCreateIndex;
            return false;
        }
        return archive.finish();
    }, portableFaults, [&] (const juce::File& temporary)
    {
        if ((juce::uint64) temporary.getSize() > portableFiles::maxBankBytes)
        {
            verifyError = bankTooLarge;
            return false;
        }
        const CheckedZip check (temporary, portableFiles::maxBankEntries);
        return check.isValid() && check.entries().size() == entries.size() + 1;
    });

    if (! written.written && written.failedAt == AtomicFileWrite::Step::open && presetError.isEmpty())
    {
        // A preset's own cause comes before the target's: the presets are looked at without an
        // archive to go into.
        DiscardedOutput nowhere;
        StoredZipWriter archive (nowhere);
        writePresets (archive, presetError);
    }

    if (! written.written)
    {
        error = presetError.isNotEmpty()                          ? presetError
                : written.diskFull                                ? diskFullForExport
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
    // themselves are copied here, with the file bytes kept for them.
    std::shared_ptr<UserPresetLibrary> worker;
    std::shared_ptr<const UsedSlots> used;
    std::vector<juce::ValueTree> kits;
    {
        const juce::ScopedLock lock (stateLock);
        if (library != nullptr)
        {
            worker = library->copy();
        }
        else
        {
            used = std::make_shared<const UsedSlots> (banks, slotFileBytes);
            for (const auto& kit : used->kits)
                kits.push_back (kit.createCopy());
        }
    }

    return startPresetFileJob ("Exporting the User soundbank", [this, worker, used, kits, chosen, replaceOther]
                                                               (const PresetFileJobs::Progress& report) mutable
    {
        juce::String error;
        int count = 0;
        bool snapshotTaken = false;
        std::vector<SlotFileBytes::Bytes> written;
        try
        {
            if (worker != nullptr)
            {
                const BankStaging staging;
                UserPresetLibrary::PresetFiles staged;
                const auto result = worker->snapshotFiles (staging.folder, staged);
                snapshotTaken = true;
                error = result.getErrorMessage();
                if (result.wasOk() && exportStagedPresets (staged, chosen, replaceOther, error, progressStreams::phase (report, 0.1, 1.0)))
                    count = (int) staged.size();
            }
            else
            {
                if (exportLocalPresets (kits, used->offered, written, chosen, replaceOther, error, progressStreams::phase (report, 0.1, 1.0)))
                    count = (int) kits.size();
                kits.clear();
            }
        }
        catch (const std::bad_alloc&)
        {
            error = cannotSaveBank;
            count = 0;
            written.clear();
        }

        return [this, worker, snapshotTaken, count, error, used, written]
        {
            if (snapshotTaken && library != nullptr)
            {
                const juce::ScopedLock lock (stateLock);
                library->adopt (*worker);
                copyLibraryStubs();
            }

            if (count > 0 && used != nullptr && library == nullptr)
            {
                const juce::ScopedLock lock (stateLock);
                used->keepWritten (banks, slotFileBytes, written);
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
        // in the library's folder under a name of our own, in the background while the next ones
        // are read, so that adding them is a rename; all of them were read before any of those
        // writes failed, so a failed write is the first failure. Local mode keeps the kits
        // themselves for the slots: files written only to be read back at once would add nothing
        // but their compressing. This runs on the message thread, the one that switches between
        // the modes; the writes use a copy of the library of their own.
        const std::shared_ptr<const UserPresetLibrary> stager = library != nullptr ? library->copy() : nullptr;
        std::deque<UserPresetLibrary::StagedPreset> staged;
        std::vector<juce::ValueTree> kits;
        std::vector<SlotFileBytes::Bytes> kitBytes;
        orderedJobs::Background writes;
        const auto read = readSoundbank (bank, error, {}, [&] (const juce::ValueTree& kit,
                                                               std::shared_ptr<const juce::MemoryBlock> presetBytes, juce::String&)
        {
            if (stager == nullptr)
            {
                kits.push_back (kit);
                kitBytes.push_back (std::move (presetBytes));
                return true;
            }

            // Made once here, before the writes that go on side by side need it.
            if (staged.empty())
                stager->folder.createDirectory();

            writes.add ([&stager, kit, &preset = staged.emplace_back(), stored = std::move (presetBytes)] (juce::String& writeError)
            {
                const auto name = kit.getProperty (kitNameProperty).toString();
                auto written = juce::Result::ok();
                if (stored != nullptr)
                {
                    written = stager->stageBankPreset (name, [&stored] (juce::OutputStream& out)
                    {
                        return out.write (stored->getData(), stored->getSize());
                    }, preset);
                }
                else
                {
                    const auto named = portableFiles::namedKit (kit, writeError);
                    if (! named.isValid())
                        return false;
                    written = stager->stageBankPreset (name, [&named] (juce::OutputStream& out)
                    {
                        return compressedTree::write (named, out);
                    }, preset);
                }
                writeError = written.getErrorMessage();
                return written.wasOk();
            });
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
        if (stager != nullptr)
        {
            std::vector<UserPresetLibrary::StagedPreset> ready (std::make_move_iterator (staged.begin()), std::make_move_iterator (staged.end()));
            return storeStagedBank (ready, error, firstSlot);
        }

        const juce::ScopedLock lock (stateLock);
        return storeLocalBank (kits, kitBytes, error, firstSlot);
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
        // The kit is still what the kept bytes hold, so the completed kit's binary form is made
        // from them, with only the few nodes the completing changes written anew.
        std::optional<juce::MemoryBlock> completed;
        {
            const WatchedTreeBytes watch (preset.kit);
            completeImportedKit (preset.kit, preset.fallbackName);
            if (! source.zlib.isEmpty())
                completed = watch.bytesAfter (source.inflated);
        }
        if (source.zlib.isEmpty())
        {
            preset.completedBytes = portablePresetBytes (preset.kit);
            return;
        }

        if (! completed.has_value())
        {
            completed.emplace (preset.unpacked + 64);
            juce::MemoryOutputStream out (*completed, false);
            preset.kit.writeToStream (out);
        }
        preset.completedBytes = completed->getSize();
        if (auto spliced = deflateSplice::spliceKept (source, *completed))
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
        std::vector<SlotFileBytes::Bytes> kitBytes;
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
                    kitBytes.push_back (std::move (presetBytes));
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
            kitBytes.clear();
            stored.reset();
        }

        return [this, worker, kits, kitBytes, stored, slots, error]() mutable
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
                    outcome.count = storeLocalBank (kits, kitBytes, error, outcome.slot);
                }
            }

            outcome.succeeded = outcome.count > 0;
            outcome.error = outcome.succeeded ? juce::String() : error;
            presetFileOutcome = outcome;
        };
    });
}

int Radir::storeStagedBank (std::vector<UserPresetLibrary::StagedPreset>& staged, juce::String& error, int& firstSlot)
{
    const juce::ScopedLock lock (stateLock);

    if (library != nullptr)
    {
        std::vector<int> slots;
        const auto result = library->appendStaged (staged, slots);
        mirrorLibrary (result);
        error = libraryStatus;
        if (result.failed() || slots.empty())
            return 0;

        firstSlot = slots.front();
        return (int) slots.size();
    }

    // Only shared mode stages files; the library went away while they were being written.
    error = cannotReadStaged;
    return 0;
}

int Radir::storeLocalBank (const std::vector<juce::ValueTree>& kits, const std::vector<SlotFileBytes::Bytes>& fileBytes,
                           juce::String& error, int& firstSlot)
{
    const auto free = freeBanks();
    if (free.size() < kits.size())
    {
        error = notEnoughSlots;
        return 0;
    }

    // A kit's file bytes are kept for a later export, which writes them again when the kit is still exactly
    // what they hold.
    for (size_t i = 0; i < kits.size(); ++i)
    {
        banks[(size_t) free[i]] = kits[i];
        slotFileBytes.keep ((size_t) free[i], kits[i], i < fileBytes.size() ? fileBytes[i] : nullptr);
    }

    firstSlot = free.front();
    return (int) kits.size();
}
