#include "Plugin.h"

#include "content/CheckedValueTree.h"
#include "content/CompressedTree.h"
#include "content/KitVoiceContent.h"
#include "content/PortableFiles.h"
#include "content/StateMigration.h"
#include "content/StoredNumber.h"
#include "content/ZureFactoryNames.h"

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
    cannotWriteFile ("Could not write a preset file."),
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
    if (! version.isInt() && ! version.isInt64() && ! version.isDouble())
        return false;

    const double number = version;
    return number == std::floor (number) && number >= 0.0 && number <= stateMigration::currentFormatVersion;
}

bool isInRange (const juce::RangedAudioParameter& parameter, const juce::var& stored)
{
    double value = 0.0;
    if (! storedNumber::finite (stored, value))
        return false;

    const auto& range = parameter.getNormalisableRange();
    return value >= (double) range.start - rangeTolerance && value <= (double) range.end + rangeTolerance;
}

/** Every little-endian float32 of the data is a number: no infinity, no NaN. */
bool holdsFiniteFloats (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    for (size_t i = 0; i + 4 <= data.getSize(); i += 4)
        if ((juce::ByteOrder::littleEndianInt (bytes + i) & 0x7f800000u) == 0x7f800000u)
            return false;
    return true;
}

void removeChildrenOfType (juce::ValueTree& tree, const juce::Identifier& type)
{
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
}

bool isSlot (int slot) noexcept
{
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
    return target != chosen && target.exists();
}

juce::String Radir::replaceQuestion (const juce::File& target)
{
    return "A file named " + target.getFileName() + " already exists. Choose another name, or confirm to replace it.";
}

//==============================================================================
juce::uint64 Radir::portablePresetBytes (const juce::ValueTree& kit)
{
    /** Stores nothing, only counts what is written. */
    class Counter : public juce::OutputStream
    {
    public:
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) count; }
        bool write (const void*, size_t size) override
        {
            count += size;
            return true;
        }

        juce::uint64 count = 0;
    };

    Counter counter;
    kit.writeToStream (counter);
    return counter.count;
}

bool Radir::checkPortableSize (const juce::ValueTree& kit, juce::String& error, const juce::String& presetName)
{
    // Measured as it is written: a factory sample's display name may be longer than its own.
    auto named = kit.createCopy();
    ZureFactoryNames::normaliseTree (named);

    const auto bytes = portablePresetBytes (named);
    if (bytes <= portableFiles::maxPresetBytes)
        return true;

    error = portableFiles::presetTooLargeMessage (bytes, presetName);
    return false;
}

juce::ValueTree Radir::readPortableKit (juce::InputStream& in, juce::String& error, juce::uint64& unpackedTotal)
{
    try
    {
        // One limit covers both: the preset's own and what is left of the bank's.
        const auto bankRoom = portableFiles::maxBankBytes - juce::jmin (unpackedTotal, portableFiles::maxBankBytes);
        const auto limit = juce::jmin (portableFiles::maxPresetBytes, bankRoom);
        auto read = compressedTree::read (in, limit, CheckedValueTree::Limits {});

        // Reading stops at the limit; the count still says that it was passed.
        const bool over = read.outcome == compressedTree::Inflated::tooLarge;
        unpackedTotal += over ? juce::jmax (read.inflatedBytes, limit + 1) : read.inflatedBytes;
        if (over)
            error = tooLarge;
        else if (! read.tree.isValid())
            error = damaged;
        return read.tree;
    }
    catch (const std::bad_alloc&)
    {
        error = tooLarge;
        return {};
    }
}

bool Radir::validatePortablePreset (const juce::ValueTree& kit, juce::String& error) const
{
    const auto fail = [&error] (const juce::String& message)
    {
        error = message;
        return false;
    };

    if (! kit.hasType (parameters.state.getType()) || ! isSupportedVersion (kit.getProperty (versionProperty)))
        return fail (unsupported);

    std::vector<bool> named (learnParameters.size());
    int goodParameters = 0;
    std::array<bool, numVoices> tables {}, samples {};

    for (const auto& child : kit)
    {
        if (child.hasType (paramType))
        {
            const int index = parameterIndex (child.getProperty (idProperty).toString());
            if (index < 0 || named[(size_t) index] || ! isInRange (*learnParameters[(size_t) index], child.getProperty (valueProperty)))
                return fail (badParameters);

            named[(size_t) index] = true;
            ++goodParameters;
        }
        else if (child.hasType (sampleType))
        {
            const int voice = KitVoiceContent::voiceOf (child);
            juce::String sampleError;
            if (! juce::isPositiveAndBelow (voice, numVoices) || samples[(size_t) voice]
                || DrumSample::fromTree (child, sampleError) == nullptr)
                return fail (sampleError.isNotEmpty() ? sampleError : badSample);

            samples[(size_t) voice] = true;
        }
        else if (child.hasType (tableType))
        {
            const int voice = KitVoiceContent::voiceOf (child);
            juce::MemoryBlock cycles;
            if (! juce::isPositiveAndBelow (voice, numVoices) || tables[(size_t) voice] || ! KitVoiceContent::tableData (child, cycles))
                return fail (badTable);
            if (! holdsFiniteFloats (cycles))
                return fail (badTableAudio);

            tables[(size_t) voice] = true;
        }
        else
        {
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

    auto name = kit.hasProperty (kitNameProperty) ? kit.getProperty (kitNameProperty).toString() : fallbackName;
    name = name.trim().substring (0, UserPresetLibrary::maxNameLength);
    kit.setProperty (kitNameProperty, name.isEmpty() ? importedKit : name, nullptr);

    // An import never starts playback, recording or the click, and never hands the clock to the host.
    for (const auto* id : switchedOff)
        for (auto child : kit)
            if (child.hasType (paramType) && child.getProperty (idProperty).toString() == id)
            {
                child.setProperty (valueProperty, 0.0, nullptr);
                break;
            }
}

void Radir::completeImportedKit (juce::ValueTree& kit, const juce::String& fallbackName) const
{
    stateMigration::defaultMissingParameters (kit, learnParameters);
    prepareImportedKit (kit, fallbackName);
}

bool Radir::writePortableKit (const juce::ValueTree& kit, const juce::File& file, juce::String& error,
                              const AtomicFileWrite::Faults& faults)
{
    if (! checkPortableSize (kit, error))
        return false;

    auto named = kit.createCopy();
    ZureFactoryNames::normaliseTree (named);

    const auto written = AtomicFileWrite::write (file, [&named] (juce::OutputStream& out)
    {
        return compressedTree::write (named, out);
    }, faults);

    if (! written.written)
        error = written.diskFull ? UserPresetLibrary::diskFull : written.streamErrorOr (cannotWriteFile);
    return written.written;
}

//==============================================================================
int Radir::importUserPreset (const juce::File& file, juce::String& error)
{
    error = {};

    try
    {
        const auto size = file.getSize();
        if (size < 1 || (juce::uint64) size > portableFiles::maxPresetBytes)
        {
            error = wrongFileSize;
            return -1;
        }

        juce::ValueTree kit;
        {
            juce::FileInputStream in (file);
            if (! in.openedOk())
            {
                error = cannotOpen;
                return -1;
            }

            juce::uint64 unpacked = 0;
            kit = readPortableKit (in, error, unpacked);
            if (! kit.isValid())
                return -1;
        }

        if (! validatePortablePreset (kit, error))
            return -1;

        // The parameters it leaves out are added, so a preset at the limit may no longer fit one,
        // and what is kept as a User preset must export again.
        completeImportedKit (kit, file.getFileNameWithoutExtension());
        if (! checkPortableSize (kit, error))
            return -1;

        const juce::ScopedLock lock (stateLock);
        if (library != nullptr)
        {
            // No import key: importing the same file twice gives two presets.
            int slot = -1;
            const auto result = library->write (slot, kit, {}, {});
            mirrorLibrary (result);
            error = libraryStatus;
            return result.wasOk() ? slot : -1;
        }

        const auto free = freeBanks();
        if (free.empty())
        {
            error = noFreeSlot;
            return -1;
        }

        banks[(size_t) free.front()] = kit;
        return free.front();
    }
    catch (const std::bad_alloc&)
    {
        error = tooLarge;
        return -1;
    }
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

        ZureFactoryNames::normaliseTree (kit);

        // The target is replaced only by a file that reads back as a preset an import accepts.
        juce::String verifyError;
        const auto written = AtomicFileWrite::write (target, [&kit] (juce::OutputStream& out)
        {
            return compressedTree::write (kit, out);
        }, portableFaults, [this, &verifyError] (const juce::File& temporary)
        {
            juce::FileInputStream in (temporary);
            juce::uint64 unpacked = 0;
            const auto back = in.openedOk() ? readPortableKit (in, verifyError, unpacked) : juce::ValueTree();
            return back.isValid() && validatePortablePreset (back, verifyError);
        });

        if (written.written)
            return true;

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
    catch (const std::bad_alloc&)
    {
        error = cannotWriteExport;
        return false;
    }
}
