#include "content/library/UserPresetLibrary.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
constexpr juce::uint32 waitMs = 500;
constexpr int retryMs = 5;

/** The errors of a folder or file that this process is not allowed to change. */
bool isWriteRefusal (int error) noexcept
{
    return error == EACCES || error == EPERM || error == EROFS;
}
} // namespace

UserPresetLibrary::Guard::Guard (const juce::File& folder)
    : message ("User library is busy. Try again in a moment.")
{
    if (folder.createDirectory().failed())
    {
        message = "Cannot access the User preset folder.";
        return;
    }

    const auto lockPath = folder.getChildFile (".library.lock").getFullPathName();
    int operation = LOCK_EX;
    fd = ::open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        writable = ::faccessat (AT_FDCWD, folder.getFullPathName().toRawUTF8(), W_OK | X_OK, AT_EACCESS) == 0;
    }
    else if (isWriteRefusal (errno))
    {
        // A folder this process may only read: nobody who could change it waits for this process,
        // so a shared lock keeps its writers out while it reads, where the lock file can be read,
        // and reading goes ahead without one where it cannot.
        fd = ::open (lockPath.toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
        {
            locked = true;
            return;
        }
        operation = LOCK_SH;
    }
    else
    {
        message = "Cannot lock the User preset folder. Check its permissions.";
        return;
    }

    // Another instance holds the folder only for one short operation, so a brief wait usually
    // gets it; a busy folder is reported rather than queued behind.
    const auto deadline = juce::Time::getMillisecondCounter() + waitMs;
    for (;;)
    {
        if (::flock (fd, operation | LOCK_NB) == 0)
        {
            locked = true;
            return;
        }

        if (errno != EWOULDBLOCK && errno != EINTR)
            return;

        juce::Thread::sleep (retryMs);
        if ((juce::int32) (deadline - juce::Time::getMillisecondCounter()) <= 0)
            return;
    }
}

UserPresetLibrary::Guard::~Guard()
{
    if (fd < 0)
        return;

    if (locked)
        ::flock (fd, LOCK_UN);
    ::close (fd);
}
