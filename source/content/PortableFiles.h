#pragma once

#include <juce_core/juce_core.h>

/** Names and limits of the files that carry User presets out of the program and back in: one
    preset file (the same bytes as a User slot file), and a soundbank, a ZIP archive of preset
    files with an index. */
namespace portableFiles
{
constexpr const char* presetExtension = ".radizeved";
constexpr const char* soundbankExtension = ".zodiruri";

/** One preset's binary tree, unpacked; also the largest preset file an import opens. */
constexpr juce::uint64 maxPresetBytes = (juce::uint64) 1 << 28;

/** All presets of one soundbank import or export together, unpacked; also the largest soundbank
    file an import opens. */
constexpr juce::uint64 maxBankBytes = (juce::uint64) 1 << 30;

/** What a reader says when a preset or a bank passes its limit, and when memory runs out while
    reading one. */
constexpr const char* tooLargeMessage = "Preset exceeds 256 MiB, or soundbank exceeds 1 GiB of unpacked data. "
                                        "Shorten source files or split the bank; trim edits keep original audio embedded.";

/** The index entry of a soundbank and its largest size. */
constexpr const char* bankIndexName = "Soundbank.xml";
constexpr juce::uint64 maxBankIndexBytes = 65536;

/** A soundbank holds 1 to 99 presets and its index. */
constexpr int maxBankEntries = 100;

/** "preset-001.radizeved" and on: the name of a soundbank's preset by its position from 1. */
juce::String bankEntryName (int position);
} // namespace portableFiles
