#include "content/files/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace
{
constexpr size_t outputBufferBytes = 32768;
const juce::String temporaryPrefix ("."), temporarySuffix (".tmp");
constexpr int uuidLength = 32;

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

//==============================================================================
AtomicFileWrite::Staged::Staged (Staged&& other) noexcept
    : temporary (std::exchange (other.temporary, juce::File())), fd (std::exchange (other.fd, -1))
{
}

AtomicFileWrite::Staged& AtomicFileWrite::Staged::operator= (Staged&& other) noexcept
{
    if (this != &other)
    {
        discard();
        temporary = std::exchange (other.temporary, juce::File());
        fd = std::exchange (other.fd, -1);
    }
    return *this;
}

AtomicFileWrite::Staged::~Staged()
{
    discard();
}

void AtomicFileWrite::Staged::discard()
{
    // Deleted before its lock goes, so that no sweep ever finds it unlocked.
    if (fd >= 0)
        temporary.deleteFile();
    release();
}

void AtomicFileWrite::Staged::release()
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
    temporary = juce::File();
}

void AtomicFileWrite::Staged::create (const juce::File& target)
{
    discard();

    // Another process's sweep may take the lock of a file in the instant between its creation
    // and its locking, and delete it; a file whose name no longer leads to it is given up for a
    // new one.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt)
    {
        temporary = target.getSiblingFile (temporaryPrefix + target.getFileName() + "." + juce::Uuid().toString() + temporarySuffix);
        const auto path = temporary.getFullPathName();
        fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
        {
            temporary = juce::File();
            return;
        }

        // Where the file system has no such locks, no sweep can take one either and the file is
        // safe without.
        int locked;
        do
            locked = ::flock (fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
            return;

        struct stat opened {}, named {};
        if (::fstat (fd, &opened) != 0 || ::stat (path.toRawUTF8(), &named) != 0
            || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
            release();
    }
}

//==============================================================================
namespace
{
/** The faults a test injects into one write: an injected fault fails the step with the text the
    system would give, and a full disk's text is then classified like a real one. */
struct Injected
{
    const AtomicFileWrite::Faults& faults;
    const juce::File& target;
    juce::String error;

    bool operator() (AtomicFileWrite::Step step)
    {
        const auto fault = faults != nullptr ? faults (target, step) : AtomicFileWrite::Fault();
        error = fault.full ? systemText (ENOSPC) : juce::String();
        return fault.fails;
    }

    juce::String errorOr (const juce::Result& status) const
    {
        return error.isNotEmpty() ? error : status.getErrorMessage();
    }
};

AtomicFileWrite::Outcome failedAt (AtomicFileWrite::Step step, const juce::String& error)
{
    AtomicFileWrite::Outcome outcome;
    outcome.failedAt = step;
    outcome.error = error;
    outcome.diskFull = AtomicFileWrite::isDiskFullError (error);
    return outcome;
}

AtomicFileWrite::Outcome failed (AtomicFileWrite::Staged& staged, AtomicFileWrite::Step step, const juce::String& error)
{
    staged.discard();
    return failedAt (step, error);
}
} // namespace

AtomicFileWrite::Outcome AtomicFileWrite::writeScratch (const juce::File& target,
                                                        const std::function<bool (juce::OutputStream&)>& content,
                                                        const Faults& faults)
{
    Injected injected { faults, target, {} };
    const auto outcome = [&]
    {
        // Unbuffered, so that every write's failure shows in the status at once and nothing is
        // left to flush: a flush of a file stream would also sync it to the disk.
        juce::FileOutputStream out (target, 0);
        if (out.failedToOpen() || injected (Step::open))
            return failedAt (Step::open, injected.errorOr (out.getStatus()));
        const bool complete = content (out);
        if (! complete || out.getStatus().failed() || injected (Step::write))
            return failedAt (Step::write, injected.errorOr (out.getStatus()));
        if (out.getStatus().failed() || injected (Step::flush))
            return failedAt (Step::flush, injected.errorOr (out.getStatus()));
        Outcome written;
        written.written = true;
        return written;
    }();

    if (! outcome.written)
        target.deleteFile();
    return outcome;
}

AtomicFileWrite::Outcome AtomicFileWrite::write (const juce::File& target,
                                                 const std::function<bool (juce::OutputStream&)>& content,
                                                 const Faults& faults, const Verify& verify)
{
    Staged staged;
    const auto outcome = stage (target, content, faults, verify, staged);
    return outcome.written ? publish (staged, target, faults) : outcome;
}

AtomicFileWrite::Outcome AtomicFileWrite::stage (const juce::File& target,
                                                 const std::function<bool (juce::OutputStream&)>& content,
                                                 const Faults& faults, const Verify& verify, Staged& staged)
{
    staged.create (target);
    if (staged.fd < 0)
        return failed (staged, Step::open, systemText (errno));

    const auto& temporary = staged.temporary;
    Injected injected { faults, target, {} };
    {
        juce::FileOutputStream out (temporary, outputBufferBytes);
        if (out.failedToOpen() || injected (Step::open))
            return failed (staged, Step::open, injected.errorOr (out.getStatus()));

        const bool complete = content (out);
        if (! complete || out.getStatus().failed() || injected (Step::write))
            return failed (staged, Step::write, injected.errorOr (out.getStatus()));

        // Flushing a file stream also syncs it to the disk, so the rename never publishes a file
        // whose bytes are still only in memory.
        out.flush();
        if (out.getStatus().failed() || injected (Step::flush))
            return failed (staged, Step::flush, injected.errorOr (out.getStatus()));
    }

    if ((verify != nullptr && ! verify (temporary)) || injected (Step::verify))
        return failed (staged, Step::verify, injected.error);

    Outcome outcome;
    outcome.written = true;
    return outcome;
}

AtomicFileWrite::Outcome AtomicFileWrite::publish (Staged& staged, const juce::File& target, const Faults& faults)
{
    if (staged.fd < 0)
        return failed (staged, Step::rename, {});

    // One rename replaces the target for every reader at once.
    Injected injected { faults, target, {} };
    if (injected (Step::rename))
        return failed (staged, Step::rename, injected.error);
    const auto from = staged.temporary.getFullPathName(), to = target.getFullPathName();
    if (std::rename (from.toRawUTF8(), to.toRawUTF8()) != 0)
        return failed (staged, Step::rename, systemText (errno));

    // Renamed, the file is the target: no longer a temporary file that a sweep would look at.
    staged.release();
    Outcome outcome;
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
