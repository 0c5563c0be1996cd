/*
 * Carries a single User preset between a slot and a portable compressed file, either directly on
 * the calling thread or as a job for the preset file worker. An import checks the file's size,
 * unpacks it within limits, validates the tree, completes and renames it, and measures it again
 * before it gets a slot. An export takes a copy of the slot's kit, strips what a preset may not
 * hold, and writes a file that must pass the import's own reader and validator before it replaces
 * the target. The long file work of a job happens on the worker, while its finish publishes the
 * outcome and, for an import, hands over the result under stateLock.
 */
#include "Plugin.h"

#include "content/formats/CheckedValueTree.h"
#include "content/formats/CompressedTree.h"
#include "content/state/KitVoiceContent.h"
#include "content/library/PortableFiles.h"
#include "content/state/StateMigration.h"
#include "content/formats/StoredNumber.h"
#include "content/presets/ZureFactoryNames.h"

#include <cmath>
#include <new>

namespace
{
const juce::Identifier paramType ("PARAM"), sampleType ("Sample"), tableType ("Table"), mappingType ("Mapping"),
    bankType ("Bank"), idProperty ("id"), valueProperty ("value"), versionProperty ("formatVersion");
const auto& kitNameProperty = UserPresetLibrary::kitNameProperty;

const juce::String tooLarge (portableFiles::tooLargeMessage),
    damaged ("The preset file is damaged or incomplete."),
    unsupported ("This is not a supported ZURE DRUMS preset. Newer presets may require an update."),
    badParameters ("The preset contains invalid or duplicate parameters."),
    badSample ("Invalid embedded sample."),
    badTable ("Invalid embedded wavetable."),
    badTableAudio ("The wavetable contains invalid audio."),
    notAPreset ("Choose a single exported .radizeved preset, not a project or library index."),
    incomplete ("The preset is incomplete."),
    wrongFileSize ("Choose a .radizeved preset smaller than 256 MB."),
    cannotOpen ("Could not open the preset."),
    noFreeSlot ("All 99 User presets are used. Delete one to make room."),
    selectPreset ("Select a User preset to export."),
    cannotWriteExport ("Could not write the preset file."),
    cannotSave ("Could not save the preset. Choose a writable folder."),
    cannotVerify ("Could not verify the exported preset."),
    diskFullForExport (AtomicFileWrite::diskFullMessage ("The preset was not exported.")),
    importedKit ("Imported kit");

/** A stored parameter value may lie this far outside its range (rounding in older writers). */
constexpr double rangeTolerance = 0.00001;

/** The switches an imported kit must not bring in switched on. */
const char* const switchedOff[] = { "run", "sync", "record", "metronome" };

/** An absent version counts as 0; any other must be a whole number this program can read. */
bool isSupportedVersion (const juce::var& version)
{
    if (version.isVoid())
        return true;
    // The type is tested before the conversion below, which would otherwise turn a string such as
    // "1" into a number.
    if (! version.isInt() && ! version.isInt64() && ! version.isDouble())
        return false;

    const double number = version;
    // A version of 2.5 fails the first comparison because floor gives 2, and NaN fails it because
    // it equals nothing. Infinity passes the first two and is stopped by the last.
    return number == std::floor (number) && number >= 0.0 && number <= stateMigration::currentFormatVersion;
}

bool isInRange (const juce::RangedAudioParameter& parameter, const juce::var& stored)
{
    double value = 0.0;
    if (! storedNumber::finite (stored, value))
        return false;

    const auto& range = parameter.getNormalisableRange();
    // With a range of 0 to 1, a stored 1.000005 is accepted and 1.0001 is refused. The value is
    // only judged here, not clamped.
    return value >= (double) range.start - rangeTolerance && value <= (double) range.end + rangeTolerance;
}

/** Every little-endian float32 of the data is a number: no infinity, no NaN. */
bool holdsFiniteFloats (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    // Infinity and NaN are the floats whose exponent bits are all ones: 1.0 is 0x3f800000 and
    // passes the mask test, a NaN such as 0x7fc00000 does not. One to three bytes left over at the
    // end are not looked at.
    for (size_t i = 0; i + 4 <= data.getSize(); i += 4)
        if ((juce::ByteOrder::littleEndianInt (bytes + i) & 0x7f800000u) == 0x7f800000u)
            return false;
    return true;
}

void removeChildrenOfType (juce::ValueTree& tree, const juce::Identifier& type)
{
    // Counts down so that a removal does not shift the children still to be visited. Only direct
    // children are looked at.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
}

/** The size check of a kit as it is written (its samples already named): false with the message
    that names its size (and the preset, when given) when it is over the limit. */
bool fitsPortableSize (const juce::ValueTree& named, juce::String& error, const juce::String& presetName)
{
    const auto bytes = Radir::portablePresetBytes (named);
    if (bytes <= portableFiles::maxPresetBytes)
        return true;

    error = portableFiles::presetTooLargeMessage (bytes, presetName);
    return false;
}

bool isSlot (int slot) noexcept
{
    // Accepts 0 to numSlots - 1, so the -1 that means "no slot" in this code is refused before it
    // can index banks.
    return juce::isPositiveAndBelow (slot, UserPresetLibrary::numSlots);
}
} // namespace

//==============================================================================
juce::File Radir::exportTarget (const juce::File& chosen, const char* extension)
{
    return chosen.withFileExtension (extension);
}

bool Radir::exportReplacesOther (const juce::File& chosen, const char* extension)
{
    const auto target = exportTarget (chosen, extension);
    // True only for a file under a name other than the one picked: choosing "kit" while
    // "kit.radizeved" exists gives true, choosing "kit.radizeved" itself gives false even when it
    // exists.
    return target != chosen && target.exists();
}

juce::String Radir::replaceQuestion (const juce::File& target)
{
    return "A file named " + target.getFileName() + " already exists. Choose another name, or confirm to replace it.";
}

//==============================================================================
juce::uint64 Radir::portablePresetBytes (const juce::ValueTree& kit)
{
    // Counts the binary tree before compression, the same measure the reader's limit is applied
    // to, so a small file can still be over the limit.
    return compressedTree::binarySize (kit);
}

bool Radir::checkPortableSize (const juce::ValueTree& kit, juce::String& error, const juce::String& presetName)
{
    return portableFiles::namedKit (kit, error, presetName).isValid();
}

// Returns a renamed copy, or an invalid tree with error set when that copy is over the limit. The
// caller's tree keeps its own names either way.
juce::ValueTree portableFiles::namedKit (const juce::ValueTree& kit, juce::String& error, const juce::String& presetName)
{
    // Measured as it is written: a factory sample's display name may be longer than its own.
    auto named = kit.createCopy();
    ZureFactoryNames::normaliseTree (named);
    return fitsPortableSize (named, error, presetName) ? named : juce::ValueTree();
}

juce::ValueTree Radir::readPortableKit (juce::InputStream& in, juce::String& error, juce::uint64& unpackedTotal)
{
    return portableFiles::readKit (in, error, unpackedTotal, {});
}

// The total is a running count: a caller that passes the same variable for several presets holds
// them to the bank's limit together, and one that starts from 0 gets a preset's own limit. On
// failure error says why.
juce::ValueTree portableFiles::readKit (juce::InputStream& in, juce::String& error, juce::uint64& unpackedTotal,
                                        const compressedTree::ReadOptions& options)
{
    try
    {
        // One limit covers both: the preset's own and what is left of the bank's.
        const auto bankRoom = portableFiles::maxBankBytes - juce::jmin (unpackedTotal, portableFiles::maxBankBytes);
        // With 10 bytes of the bank left, the limit is 10 whatever a single preset may hold. The
        // jmin in bankRoom keeps the unsigned subtraction from wrapping when the total is already
        // past the bank's limit, which gives a limit of 0.
        const auto limit = juce::jmin (portableFiles::maxPresetBytes, bankRoom);
        auto read = compressedTree::read (in, limit, CheckedValueTree::Limits {}, options);

        // Reading stops at the limit; the count still says that it was passed.
        const bool over = read.outcome == compressedTree::Inflated::tooLarge;
        // If reading stops at exactly 100 bytes with a limit of 100, 101 are added, so a caller
        // that compares the total with the limit afterwards sees that it was passed.
        unpackedTotal += over ? juce::jmax (read.inflatedBytes, limit + 1) : read.inflatedBytes;
        if (over)
            error = tooLarge;
        else if (! read.tree.isValid())
            error = damaged;
        return read.tree;
    }
    catch (const std::bad_alloc&)
    {
        // Bytes kept so far are dropped, so a read that ran out of memory leaves nothing a caller
        // could reuse.
        if (options.kept != nullptr)
            *options.kept = {};
        error = tooLarge;
        return {};
    }
}

// Goes through the children once without changing the kit and stops at the first fault with its
// message. Parameters, samples and tables may come in any order, but a second one for the same
// parameter or voice is refused.
bool Radir::validatePortablePreset (const juce::ValueTree& kit, juce::String& error) const
{
    const auto fail = [&error] (const juce::String& message)
    {
        error = message;
        return false;
    };

    // The type as a constant: a worker thread checks imports too, and the live state is not its to read.
    if (! kit.hasType (UserPresetLibrary::kitType) || ! isSupportedVersion (kit.getProperty (versionProperty)))
        return fail (unsupported);

    std::vector<bool> named (learnParameters.size());
    // Repeated and unknown parameters fail before they are counted, so this is the number of
    // distinct known ones and can be held against the first format's number at the end. Samples
    // and tables are not counted: a kit without them passes.
    int goodParameters = 0;
    std::array<bool, numVoices> tables {}, samples {};

    // A kit of ours lists its parameters in order: each is first looked for at its position.
    size_t position = 0;
    for (const auto& child : kit)
    {
        if (child.hasType (paramType))
        {
            const auto id = child.getProperty (idProperty).toString();
            // Position counts parameter children only. If a kit leaves out its third parameter,
            // the fourth one is met at position 2, does not match there and is looked up by
            // parameterIndex, as are those after it; the result is the same, only slower.
            const auto listed = position < learnParameters.size() && learnParameters[position]->paramID == id;
            const int index = listed ? (int) position : parameterIndex (id);
            ++position;
            // The negative index of an unknown id must be tested first, because both later tests
            // use the index as a subscript.
            if (index < 0 || named[(size_t) index] || ! isInRange (*learnParameters[(size_t) index], child.getProperty (valueProperty)))
                return fail (badParameters);

            named[(size_t) index] = true;
            ++goodParameters;
        }
        else if (child.hasType (sampleType))
        {
            const int voice = KitVoiceContent::voiceOf (child);
            juce::String sampleError;
            // The range test guards the subscript, and the sample is decoded only to see whether
            // that succeeds. When the voice is what is wrong, no decoding was tried, sampleError
            // is empty and the general message is used.
            if (! juce::isPositiveAndBelow (voice, numVoices) || samples[(size_t) voice]
                || DrumSample::fromTree (child, DrumSample::keepName, sampleError) == nullptr)
                return fail (sampleError.isNotEmpty() ? sampleError : badSample);

            samples[(size_t) voice] = true;
        }
        else if (child.hasType (tableType))
        {
            const int voice = KitVoiceContent::voiceOf (child);
            juce::MemoryBlock cycles;
            // The cycles are filled only by the last test, so they may be examined below once all
            // three have passed.
            if (! juce::isPositiveAndBelow (voice, numVoices) || tables[(size_t) voice] || ! KitVoiceContent::tableData (child, cycles))
                return fail (badTable);
            if (! holdsFiniteFloats (cycles))
                return fail (badTableAudio);

            tables[(size_t) voice] = true;
        }
        else
        {
            // A Mapping or Bank child ends up here, which is why writeExportedPreset removes both
            // before it writes.
            return fail (notAPreset);
        }
    }

    // Every kit ever written names at least the parameters that the first format knew.
    if (goodParameters < stateMigration::firstUnknownParameter (1))
        return fail (incomplete);

    return true;
}

void Radir::prepareImportedKit (juce::ValueTree& kit, const juce::String& fallbackName)
{
    ZureFactoryNames::normaliseTree (kit);

    // The fallback is used only when the name property is absent. A name that is present but
    // blank, such as three spaces, trims to nothing and becomes "Imported kit" instead.
    auto name = kit.hasProperty (kitNameProperty) ? kit.getProperty (kitNameProperty).toString() : fallbackName;
    name = name.trim().substring (0, UserPresetLibrary::maxNameLength);
    kit.setProperty (kitNameProperty, name.isEmpty() ? importedKit : name, nullptr);

    // An import never starts playback, recording or the click, and never hands the clock to the host.
    for (const auto* id : switchedOff)
        for (auto child : kit)
            if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
            {
                // The child is a handle to the kit's own node, so this changes the kit. The break
                // leaves the inner loop only, and the search goes on with the next switch; a
                // validated kit holds each parameter once.
                child.setProperty (valueProperty, 0.0, nullptr);
                break;
            }
}

void Radir::completeImportedKit (juce::ValueTree& kit, const juce::String& fallbackName) const
{
    // Defaults go in first, so that a switch the file left out is in the tree by the time
    // prepareImportedKit turns the switches off.
    stateMigration::defaultMissingParameters (kit, learnParameters);
    prepareImportedKit (kit, fallbackName);
}

bool Radir::writePortableKit (const juce::ValueTree& kit, const juce::File& file, juce::String& error,
                              const AtomicFileWrite::Faults& faults, const juce::MemoryBlock* reusable)
{
    // Named once, for the size check and the file alike.
    const auto named = portableFiles::namedKit (kit, error);
    // namedKit has already set error, and nothing has been opened on disk yet.
    if (! named.isValid())
        return false;

    return portableFiles::writePresetFile (file, [&named, reusable] (juce::OutputStream& out)
    {
        return compressedTree::write (named, out, reusable);
    }, faults, error);
}

// Writes the bytes as they are, with no measuring or reading of what they hold, so the caller must
// have checked the kit's size before compressing it.
bool portableFiles::writeEncodedKit (const juce::MemoryBlock& zlibBytes, const juce::File& file, juce::String& error,
                                     const AtomicFileWrite::Faults& faults)
{
    return writeScratchPresetFile (file, [&zlibBytes] (juce::OutputStream& out)
    {
        return out.write (zlibBytes.getData(), zlibBytes.getSize());
    }, faults, error);
}

//==============================================================================
int Radir::importUserPreset (const juce::File& file, juce::String& error)
{
    error = {};

    try
    {
        auto kit = readImportedPreset (file, error, {});
        if (! kit.isValid())
            return -1;

        // Taken only after the file has been read and checked, so the lock is held for storing and
        // not for the inflating.
        const juce::ScopedLock lock (stateLock);
        if (library != nullptr)
        {
            // No import key: importing the same file twice gives two presets.
            int slot = -1;
            // The slot goes in as -1 and is returned only when the write succeeded.
            const auto result = library->write (slot, kit, {}, {});
            mirrorLibrary (result);
            error = libraryStatus;
            return result.wasOk() ? slot : -1;
        }

        return storeLocalImport (kit, error);
    }
    catch (const std::bad_alloc&)
    {
        error = tooLarge;
        return -1;
    }
}

// Gives a kit that is validated, completed and measured, ready for a slot, or an invalid tree with
// error set. It takes no lock, so the worker can run it as well as the message thread.
juce::ValueTree Radir::readImportedPreset (const juce::File& file, juce::String& error, const progressStreams::Report& report) const
{
    const auto size = file.getSize();
    // A missing file has size 0 and gets this message too. The test for less than 1 comes before
    // the cast, which would turn a negative size into a huge one.
    if (size < 1 || (juce::uint64) size > portableFiles::maxPresetBytes)
    {
        error = wrongFileSize;
        return {};
    }

    juce::ValueTree kit;
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
        {
            error = cannotOpen;
            return {};
        }

        progressStreams::Input reported (in, report);
        // Starting from 0 leaves the whole bank limit free, so the preset is held to its own.
        juce::uint64 unpacked = 0;
        kit = readPortableKit (reported, error, unpacked);
        if (! kit.isValid())
            return {};
    }

    // Must come before completeImportedKit: the defaults added there would let a preset with too
    // few parameters pass the count.
    if (! validatePortablePreset (kit, error))
        return {};

    // The parameters it leaves out are added, so a preset at the limit may no longer fit one, and
    // what is kept as a User preset must export again.
    completeImportedKit (kit, file.getFileNameWithoutExtension());
    if (! checkPortableSize (kit, error))
        return {};
    return kit;
}

// The caller holds stateLock, and the first free slot is taken.
int Radir::storeLocalImport (const juce::ValueTree& kit, juce::String& error)
{
    const auto free = freeBanks();
    if (free.empty())
    {
        error = noFreeSlot;
        return -1;
    }

    // Assigning a ValueTree shares its nodes instead of copying them, so the caller must not
    // change the kit after handing it over.
    banks[(size_t) free.front()] = kit;
    slotFileBytes.forgetReplaced (banks);
    return free.front();
}

bool Radir::startImportingUserPreset (const juce::File& file)
{
    std::shared_ptr<UserPresetLibrary> worker;
    // The job works on its own copy, so the worker thread does not touch the live library; the
    // finish brings the result back through adoptLibraryWork.
    if (library != nullptr)
        worker = library->copy();

    return startPresetFileJob ("Importing " + file.getFileName(), [this, file, worker] (const PresetFileJobs::Progress& report)
    {
        juce::String error;
        juce::ValueTree kit;
        // Stays empty in local mode and when the file could not be read, which is how the finish
        // knows whether there is library work to adopt.
        std::optional<juce::Result> stored;
        int slot = -1;
        try
        {
            kit = readImportedPreset (file, error, progressStreams::phase (report, 0.0, 0.5));
            if (kit.isValid() && worker != nullptr)
            {
                UserPresetLibrary::StagedPreset staged;
                // Reading takes the first half of the progress and staging the second, so a file
                // that is half read shows as about 25 percent.
                stored = worker->stage (kit, staged, progressStreams::phase (report, 0.5, 1.0));
                if (stored->wasOk())
                    stored = worker->write (slot, staged, {});
                // The library has taken or refused the kit by now. Dropping it frees the tree on
                // the worker and keeps the finish from putting it into a slot as a local import.
                kit = {};
            }
        }
        catch (const std::bad_alloc&)
        {
            error = tooLarge;
            kit = {};
        }

        // Runs on the message thread. It is mutable because it changes its own copies of slot and
        // error.
        return [this, worker, kit, stored, slot, error]() mutable
        {
            PresetFileOutcome outcome { PresetFileOutcome::Operation::import };
            {
                const juce::ScopedLock lock (stateLock);
                if (stored.has_value() && library != nullptr)
                {
                    adoptLibraryWork (*worker, *stored);
                    error = libraryStatus;
                }
                else if (kit.isValid())
                {
                    slot = storeLocalImport (kit, error);
                }
            }

            // Both tests count: a damaged file leaves stored empty, the kit invalid and the slot
            // at -1, so the outcome carries the reader's message and no slot.
            outcome.succeeded = error.isEmpty() && slot >= 0;
            outcome.slot = outcome.succeeded ? slot : -1;
            outcome.count = outcome.succeeded ? 1 : 0;
            outcome.error = error;
            presetFileOutcome = outcome;
        };
    });
}

bool Radir::exportUserPreset (int slot, const juce::File& chosen, juce::String& error, ReplaceOther replaceOther)
{
    error = {};

    try
    {
        juce::ValueTree kit;
        {
            const juce::ScopedLock lock (stateLock);
            if (! isSlot (slot) || ! banks[(size_t) slot].isValid())
            {
                error = selectPreset;
                return false;
            }

            // A deep copy made under the lock, so that the slow write can go on without it and the
            // stripping in writeExportedPreset does not reach the slot's own tree.
            kit = banks[(size_t) slot].createCopy();
            if (library != nullptr)
            {
                const auto result = library->read (slot, kit, library->ids[(size_t) slot]);
                if (result.failed())
                {
                    error = result.getErrorMessage();
                    return false;
                }
            }
        }

        return writeExportedPreset (kit, chosen, replaceOther, error, {});
    }
    catch (const std::bad_alloc&)
    {
        error = cannotWriteExport;
        return false;
    }
}

// The kit is passed by value, but a copied ValueTree shares its nodes, so the stripping and
// renaming below change the caller's tree. Callers must pass a tree of their own.
bool Radir::writeExportedPreset (juce::ValueTree kit, const juce::File& chosen, ReplaceOther replaceOther, juce::String& error,
                                 const progressStreams::Report& report) const
{
    const auto target = exportTarget (chosen, portableFiles::presetExtension);
    if (replaceOther == ReplaceOther::refuse && exportReplacesOther (chosen, portableFiles::presetExtension))
    {
        error = replaceQuestion (target);
        return false;
    }

    removeChildrenOfType (kit, mappingType);
    removeChildrenOfType (kit, bankType);
    if (! checkPortableSize (kit, error))
        return false;

    // checkPortableSize measured a renamed copy and left this tree alone, so the names are applied
    // here to make what is written match what was measured.
    ZureFactoryNames::normaliseTree (kit);

    // The target is replaced only by a file that reads back as a preset an import accepts.
    juce::String verifyError;
    const auto written = AtomicFileWrite::write (target, [&kit, &report] (juce::OutputStream& out)
    {
        return compressedTree::write (kit, out, progressStreams::phase (report, 0.0, 0.7));
    }, portableFaults, [this, &verifyError, &report] (const juce::File& temporary)
    {
        juce::FileInputStream in (temporary);
        progressStreams::Input reported (in, progressStreams::phase (report, 0.7, 1.0));
        juce::uint64 unpacked = 0;
        const auto back = in.openedOk() ? readPortableKit (reported, verifyError, unpacked) : juce::ValueTree();
        // A stop asked for during the check makes it fail, so the target stays as it was. If the
        // temporary file could not be opened, verifyError is empty and cannotVerify is reported
        // below.
        return back.isValid() && ! reported.stopped() && validatePortablePreset (back, verifyError);
    });

    if (written.written)
        return true;

    // A full disk is reported first, whichever step it stopped.
    if (written.diskFull)
        error = diskFullForExport;
    else if (written.failedAt == AtomicFileWrite::Step::open)
        error = cannotWriteExport;
    else if (written.failedAt == AtomicFileWrite::Step::verify)
        error = verifyError.isNotEmpty() ? verifyError : cannotVerify;
    else
        error = cannotSave;
    return false;
}

bool Radir::startExportingUserPreset (int slot, const juce::File& chosen, ReplaceOther replaceOther)
{
    // Asked before anything is copied, and before the branch below can overwrite the outcome while
    // another job is under way.
    if (presetFileJobs.busy())
        return false;

    juce::ValueTree kit;
    juce::String expectedId;
    std::shared_ptr<UserPresetLibrary> worker;
    {
        const juce::ScopedLock lock (stateLock);
        if (! isSlot (slot) || ! banks[(size_t) slot].isValid())
        {
            // No job is started, yet the result is true: the request was dealt with, and its
            // failure is found in the outcome like that of a job.
            presetFileOutcome = PresetFileOutcome { PresetFileOutcome::Operation::exportPreset, false, -1, 0, {}, selectPreset };
            return true;
        }

        // The slot's file is read on the worker, by a copy of the library that checks it still
        // holds the preset the user chose; in local mode the kit itself is copied here.
        if (library != nullptr)
        {
            worker = library->copy();
            expectedId = library->ids[(size_t) slot];
        }
        else
        {
            kit = banks[(size_t) slot].createCopy();
        }
    }

    const auto name = banks[(size_t) slot].getProperty (kitNameProperty, UserPresetLibrary::untitledKitName).toString();
    return startPresetFileJob ("Exporting " + name, [this, kit, slot, expectedId, worker, chosen, replaceOther]
                                                    (const PresetFileJobs::Progress& report) mutable
    {
        juce::String error;
        bool exported = false;
        try
        {
            // Without a library the kit is already here, and ok() gives an empty message, so error
            // starts out clear.
            const auto read = worker != nullptr ? worker->read (slot, kit, expectedId) : juce::Result::ok();
            error = read.getErrorMessage();
            // The export's own steps are scaled into what remains after 0.1: the end of the
            // writing, at 0.7 of them, shows as about 0.1 + 0.9 * 0.7 = 0.73.
            exported = read.wasOk() && writeExportedPreset (kit, chosen, replaceOther, error, progressStreams::phase (report, 0.1, 1.0));
        }
        catch (const std::bad_alloc&)
        {
            error = cannotWriteExport;
            exported = false;
        }

        // Released on the worker, so the finish carries only the result and the message to the
        // message thread.
        kit = {};
        return [this, exported, error]
        {
            presetFileOutcome = PresetFileOutcome { PresetFileOutcome::Operation::exportPreset, exported, -1, 0, {}, exported ? juce::String() : error };
        };
    });
}
