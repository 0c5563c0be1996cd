/*
 * Words the messages and entry names of preset files, and hands both kinds of write to
 * AtomicFileWrite, whose outcome reported turns into a bool and a sentence.
 */
#include "content/library/PortableFiles.h"

#include "content/library/UserPresetLibrary.h"

namespace
{
/** Whether the preset file was written; when not, error says why. */
bool reported (const AtomicFileWrite::Outcome& written, juce::String& error)
{
    // A full disk takes precedence over the stream's own error; on success error keeps what it
    // held.
    if (! written.written)
        error = written.diskFull ? UserPresetLibrary::diskFull : written.streamErrorOr ("Could not write a preset file.");
    return written.written;
}
} // namespace

namespace portableFiles
{
juce::String presetTooLargeMessage (juce::uint64 bytes, const juce::String& presetName)
{
    // 300000000 bytes read as 286.1 MiB; one byte over the limit still reads as 256.0.
    return "Preset " + (presetName.isEmpty() ? juce::String() : presetName + " ") + "needs "
           + juce::String ((double) bytes / 1048576.0, 1)
           + " MiB unpacked; the limit is 256 MiB. Remove unused samples or use shorter source files, then save the kit "
             "again. Trimming alone retains the embedded original.";
}

bool writePresetFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content,
                      const AtomicFileWrite::Faults& faults, juce::String& error)
{
    return reported (AtomicFileWrite::write (file, content, faults), error);
}

bool writeScratchPresetFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content,
                             const AtomicFileWrite::Faults& faults, juce::String& error)
{
    return reported (AtomicFileWrite::writeScratch (file, content, faults), error);
}

juce::String bankEntryName (int position)
{
    // Three digits keep names in order of position when sorted as text: 7 gives preset-007, before
    // preset-010.
    return "preset-" + juce::String (position).paddedLeft ('0', 3) + presetExtension;
}
} // namespace portableFiles
