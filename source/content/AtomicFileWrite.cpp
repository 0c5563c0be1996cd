/*
 * Builds the new content in a sibling file and moves it over the target only once the earlier
 * steps have passed. Stage and publish share no state except the temporary path, so a caller that
 * runs them separately must keep that path and later publish or delete the file.
 */
#include "content/AtomicFileWrite.h"

#include <cstdio>

namespace
{
constexpr size_t outputBufferBytes = 32768;
} // namespace

AtomicFileWrite::Outcome AtomicFileWrite::write (const juce::File& target,
                                                 const std::function<bool (juce::OutputStream&)>& content,
                                                 const Faults& faults, const Verify& verify)
{
    juce::File temporary;
    const auto staged = stage (target, content, faults, verify, temporary);
    return staged.written ? publish (temporary, target, faults) : staged;
}

AtomicFileWrite::Outcome AtomicFileWrite::stage (const juce::File& target,
                                                 const std::function<bool (juce::OutputStream&)>& content,
                                                 const Faults& faults, const Verify& verify, juce::File& temporary)
{
    // The same folder keeps the rename within one directory, and the fresh Uuid keeps two writes
    // of one target apart: a.json is staged as .a.json.<uuid>.tmp.
    temporary = target.getSiblingFile ("." + target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    const auto injected = [&] (Step step) { return faults != nullptr && faults (target, step); };

    Outcome outcome;
    const auto fail = [&] (Step step, const juce::String& error)
    {
        temporary.deleteFile();
        outcome.failedAt = step;
        outcome.error = error;
        return outcome;
    };

    {
        // The stream lives only in this block, so the file is closed before verify opens it or
        // publish renames it.
        juce::FileOutputStream out (temporary, outputBufferBytes);
        if (out.failedToOpen() || injected (Step::open))
            return fail (Step::open, out.getStatus().getErrorMessage());

        const bool complete = content (out);
        // When content returns false on a healthy stream the error text is empty, so streamErrorOr
        // gives the caller's fallback.
        if (! complete || out.getStatus().failed() || injected (Step::write))
            return fail (Step::write, out.getStatus().getErrorMessage());

        // Flushing a file stream also syncs it to the disk, so the rename never publishes a file
        // whose bytes are still only in memory.
        out.flush();
        if (out.getStatus().failed() || injected (Step::flush))
            return fail (Step::flush, out.getStatus().getErrorMessage());
    }

    if ((verify != nullptr && ! verify (temporary)) || injected (Step::verify))
        return fail (Step::verify, {});

    outcome.written = true;
    return outcome;
}

AtomicFileWrite::Outcome AtomicFileWrite::publish (const juce::File& temporary, const juce::File& target, const Faults& faults)
{
    // The injected fault is asked before the real rename, so a simulated failure leaves the target
    // untouched.
    Outcome outcome;
    // One rename replaces the target for every reader at once.
    if ((faults != nullptr && faults (target, Step::rename))
        || std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        outcome.failedAt = Step::rename;
        return outcome;
    }

    outcome.written = true;
    return outcome;
}
