#include "content/library/PortableFiles.h"

#include "content/library/UserPresetLibrary.h"

#include <cerrno>
#include <cstring>

namespace
{
/** What a failed write of a preset file says. */
juce::String writeFailure (const AtomicFileWrite::Outcome& written)
{
    return written.diskFull ? UserPresetLibrary::diskFull : written.streamErrorOr ("Could not write a preset file.");
}
} // namespace

namespace portableFiles
{
juce::String presetTooLargeMessage (juce::uint64 bytes, const juce::String& presetName)
{
    return "Preset " + (presetName.isEmpty() ? juce::String() : presetName + " ") + "needs "
           + juce::String ((double) bytes / 1048576.0, 1)
           + " MiB unpacked; the limit is 256 MiB. Remove unused samples or use shorter source files, then save the kit "
             "again. Trimming alone retains the embedded original.";
}

bool writePresetFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content,
                      const AtomicFileWrite::Faults& faults, juce::String& error)
{
    const auto written = AtomicFileWrite::write (file, content, faults);
    if (! written.written)
        error = writeFailure (written);
    return written.written;
}

bool writeScratchPresetFile (const juce::File& file, const std::function<bool (juce::OutputStream&)>& content,
                             const AtomicFileWrite::Faults& faults, juce::String& error)
{
    using Step = AtomicFileWrite::Step;
    AtomicFileWrite::Outcome written;
    const auto fails = [&] (Step step, const juce::FileOutputStream& out, bool done = true)
    {
        const auto status = out.getStatus();
        const auto fault = faults != nullptr ? faults (file, step) : AtomicFileWrite::Fault();
        if (done && ! fault.fails && status.wasOk())
            return false;
        written.failedAt = step;
        written.error = fault.full ? juce::String (std::strerror (ENOSPC)) : status.getErrorMessage();
        written.diskFull = AtomicFileWrite::isDiskFullError (written.error);
        error = writeFailure (written);
        return true;
    };

    {
        // Unbuffered, so that every write's failure shows in the status at once and nothing is
        // left to flush: a flush of a file stream would also sync it to the disk.
        juce::FileOutputStream out (file, 0);
        const bool failed = fails (Step::open, out) || fails (Step::write, out, content (out)) || fails (Step::flush, out);
        if (! failed)
            return true;
    }
    file.deleteFile();
    return false;
}

juce::String bankEntryName (int position)
{
    return "preset-" + juce::String (position).paddedLeft ('0', 3) + presetExtension;
}
} // namespace portableFiles
