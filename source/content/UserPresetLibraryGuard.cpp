#include "content/UserPresetLibrary.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
constexpr juce::uint32 waitMs = 500;
constexpr int retryMs = 5;
} // namespace

UserPresetLibrary::Guard::Guard (const juce::File& folder)
    : message ("User library is busy. Try again in a moment.")
{
    if (folder.createDirectory().failed())
    {
        message = "Cannot access the User preset folder.";
        return;
    }

    fd = ::open (folder.getChildFile (".library.lock").getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        message = "Cannot lock the User preset folder. Check its permissions.";
        return;
    }

    // Another instance holds the folder only for one short operation, so a brief wait usually
    // gets it; a busy folder is reported rather than queued behind.
    const auto deadline = juce::Time::getMillisecondCounter() + waitMs;
    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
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
