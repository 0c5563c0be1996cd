#pragma once

#include "content/files/AtomicFileWrite.h"

#include <juce_data_structures/juce_data_structures.h>

/** Names and limits of the files that carry User presets out of the program and back in: one
    preset file (the same bytes as a User slot file), and a soundbank, a ZIP archive of preset
    files with an index. */
namespace compressedTree
{
struct ReadOptions;
}

namespace portableFiles
{
constexpr const char* presetExtension = ".radizeved";
constexpr const char* soundbankExtension = ".zodiruri";

/** One preset's binary tree, unpacked; also the largest preset file an import opens. Every
    instance that reads preset files refuses a larger one, so nothing larger is ever written: a
    User save, a preset export and a soundbank export all hold a kit to this one limit. */
constexpr juce::uint64 maxPresetBytes = (juce::uint64) 1 << 28;

/** All presets of one soundbank import or export together, unpacked; also the largest soundbank
    file an import opens. */
constexpr juce::uint64 maxBankBytes = (juce::uint64) 1 << 30;

/** What a reader says when a preset or a bank passes its limit, and when memory runs out while
    reading one. */
constexpr const char* tooLargeMessage = "Preset exceeds 256 MiB, or soundbank exceeds 1 GiB of unpacked data. "
                                        "Shorten source files or split the bank; trim edits keep original audio embedded.";

/** What a save or export of a kit of this many unpacked bytes, over maxPresetBytes, says; it names
    the preset when it is one of several. */
juce::String presetTooLargeMessage (juce::uint64 bytes, const juce::String& presetName = {});

/** What a soundbank export says when its presets together exceed maxBankBytes. */
constexpr const char* bankTooLargeMessage = "The User presets need more than 1 GiB unpacked together, the most one "
                                            "soundbank holds. Export the largest presets one by one instead.";

/** The index entry of a soundbank and its largest size. */
constexpr const char* bankIndexName = "Soundbank.xml";
constexpr juce::uint64 maxBankIndexBytes = 65536;

/** A soundbank holds 1 to 99 presets and its index. */
constexpr int maxBankEntries = 100;

/** Writes one preset file whole with what content puts into it; false with the writer's sentence
    (a full disk named as such) when it cannot. */
bool writePresetFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content,
                      const AtomicFileWrite::Faults& faults, juce::String& error);

/** writePresetFile for a file that only this process reads, in a folder of its own that goes when
    the work is done (a soundbank's presets staged on their way into the archive), written by
    AtomicFileWrite::writeScratch: the same faults and messages, without the rename and the sync
    (each sync of a staged preset held up one of the threads preparing the presets). */
bool writeScratchPresetFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content,
                             const AtomicFileWrite::Faults& faults, juce::String& error);

/** "preset-001.radizeved" and on: the name of a soundbank's preset by its position from 1. */
juce::String bankEntryName (int position);
/** Radir::readPortableKit, with what a reader of many presets at once asks of each read. */
juce::ValueTree readKit (juce::InputStream& in, juce::String& error, juce::uint64& unpackedTotal,
                         const compressedTree::ReadOptions& options);

/** The kit as a preset file holds it, with its factory sample names; invalid, with the sentence of
    Radir::checkPortableSize in error, when that is larger than maxPresetBytes. */
juce::ValueTree namedKit (const juce::ValueTree& kit, juce::String& error, const juce::String& presetName = {});

/** Stages bytes that encode a kit as a scratch preset file (writeScratchPresetFile) on its way
    into the library or a soundbank, with the messages Radir::writePortableKit gives when that
    fails. */
bool writeEncodedKit (const juce::MemoryBlock& zlibBytes, const juce::File& file, juce::String& error,
                      const AtomicFileWrite::Faults& faults);
} // namespace portableFiles
