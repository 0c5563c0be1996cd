#include "content/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t outputBufferBytes = 32768;

/** The system's text for an error number, as the framework's file streams report it. */
juce::String systemText (int errorNumber)
{
    return juce::String (std::strerror (errorNumber));
}
} // namespace

bool AtomicFileWrite::isDiskFullError (const juce::String& systemError)
{
    return systemError.isNotEmpty() && (systemError == systemText (ENOSPC) || systemError == systemText (EDQUOT));
}

juce::String AtomicFileWrite::diskFullMessage (const juce::String& whatWasKept)
{
    return "The disk is full. " + whatWasKept;
}

AtomicFileWrite::Outcome AtomicFileWrite::write (const juce::File& target,
                                                 const std::function<bool (juce::OutputStream&)>& content,
                                                 const Faults& faults, const Verify& verify)
{
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    Outcome outcome;
    const auto fail = [&] (Step step, const juce::String& error)
    {
        temporary.deleteFile();
        outcome.failedAt = step;
        outcome.error = error;
        outcome.diskFull = isDiskFullError (error);
        return outcome;
    };

    // An injected fault fails the step with the text the system would give; a full disk's text
    // is then classified like a real one.
    juce::String injectedError;
    const auto injected = [&] (Step step)
    {
        const auto fault = faults != nullptr ? faults (target, step) : Fault();
        injectedError = fault.full ? systemText (ENOSPC) : juce::String();
        return fault.fails;
    };
    const auto errorOf = [&] (const juce::Result& status)
    {
        return injectedError.isNotEmpty() ? injectedError : status.getErrorMessage();
    };

    {
        juce::FileOutputStream out (temporary, outputBufferBytes);
        if (out.failedToOpen() || injected (Step::open))
            return fail (Step::open, errorOf (out.getStatus()));

        const bool complete = content (out);
        if (! complete || out.getStatus().failed() || injected (Step::write))
            return fail (Step::write, errorOf (out.getStatus()));

        // Flushing a file stream also syncs it to the disk, so the rename never publishes a file
        // whose bytes are still only in memory.
        out.flush();
        if (out.getStatus().failed() || injected (Step::flush))
            return fail (Step::flush, errorOf (out.getStatus()));
    }

    if ((verify != nullptr && ! verify (temporary)) || injected (Step::verify))
        return fail (Step::verify, injectedError);

    // One rename replaces the target for every reader at once.
    if (injected (Step::rename))
        return fail (Step::rename, injectedError);
    const auto from = temporary.getFullPathName(), to = target.getFullPathName();
    if (std::rename (from.toRawUTF8(), to.toRawUTF8()) != 0)
        return fail (Step::rename, systemText (errno));

    outcome.written = true;
    return outcome;
}
