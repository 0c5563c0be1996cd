#include "content/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr size_t outputBufferBytes = 32768;
const juce::String temporaryPrefix ("."), temporarySuffix (".tmp");
constexpr int uuidLength = 32;

/** A new temporary file beside the target, created by this call and locked for as long as the
    object lives; not open when the file could not be made. */
class LockedTemporary
{
public:
    explicit LockedTemporary (const juce::File& target)
    {
        // Another process's sweep may take the lock of a file in the instant between its creation
        // and its locking, and delete it; a file whose name no longer leads to it is given up
        // for a new one.
        for (int attempt = 0; attempt < 3 && fd < 0; ++attempt)
        {
            file = target.getSiblingFile (temporaryPrefix + target.getFileName() + "." + juce::Uuid().toString() + temporarySuffix);
            const auto path = file.getFullPathName();
            fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0)
                return;

            // Where the file system has no such locks, no sweep can take one either and the file
            // is safe without.
            int locked;
            do
                locked = ::flock (fd, LOCK_EX);
            while (locked != 0 && errno == EINTR);
            if (locked != 0)
                return;

            struct stat opened {}, named {};
            if (::fstat (fd, &opened) != 0 || ::stat (path.toRawUTF8(), &named) != 0
                || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
            {
                ::close (fd);
                fd = -1;
            }
        }
    }

    ~LockedTemporary()
    {
        if (fd >= 0)
            ::close (fd);
    }

    bool isOpen() const noexcept { return fd >= 0; }

    juce::File file;

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (LockedTemporary)
};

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
    // Declared first, so that the lock is let go only after the file is renamed or deleted.
    const LockedTemporary locked (target);
    const auto& temporary = locked.file;

    Outcome outcome;
    const auto fail = [&] (Step step, const juce::String& error)
    {
        if (locked.isOpen())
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

    if (! locked.isOpen())
        return fail (Step::open, systemText (errno));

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

juce::String AtomicFileWrite::targetNameOf (const juce::String& fileName)
{
    const int uuidStart = fileName.length() - temporarySuffix.length() - uuidLength;
    if (! fileName.startsWith (temporaryPrefix) || ! fileName.endsWith (temporarySuffix)
        || uuidStart <= temporaryPrefix.length() + 1 || fileName[uuidStart - 1] != '.'
        || ! fileName.substring (uuidStart, uuidStart + uuidLength).containsOnly ("0123456789abcdef"))
        return {};

    return fileName.substring (temporaryPrefix.length(), uuidStart - 1);
}

int AtomicFileWrite::removeAbandoned (const juce::File& folder, const std::function<bool (const juce::String&)>& isOwnTarget)
{
    int removed = 0;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, temporaryPrefix + "*" + temporarySuffix))
    {
        const auto target = targetNameOf (file.getFileName());
        if (target.isEmpty() || ! isOwnTarget (target))
            continue;

        // The writer's lock is held for as long as its file exists, so taking it without waiting
        // proves that nobody writes the file; a link is never followed.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;

        struct stat info {};
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0 && ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode)
            && ::unlink (file.getFullPathName().toRawUTF8()) == 0)
            ++removed;
        ::close (fd);
    }
    return removed;
}
