/*
 * Finds or creates the folder for dragged clips, reporting failure through error and an empty
 * File. Outside Windows the folder's name carries the user id, and it is created, then inspected,
 * then narrowed to its owner.
 */
#include "editor/beats/PrivateClipFolder.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstring>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace patternMidi
{
namespace
{
const juce::String folderName { "ZURE DRUMS MIDI" };
} // namespace

juce::File privateClipFolder (juce::String& error)
{
    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory);

#if JUCE_WINDOWS
    // The temporary folder is already the user's own.
    const auto folder = temporary.getChildFile (folderName);
    const auto made = folder.createDirectory();
    if (made.failed())
    {
        error = made.getErrorMessage();
        return {};
    }
    return folder;
#else
    const auto user = (unsigned long) geteuid();
    const auto folder = temporary.getChildFile (folderName + " " + juce::String (user));
    const auto path = folder.getFullPathName();

    if (mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
    {
        error = std::strerror (errno);
        return {};
    }

    // An existing name may be anyone's: a link, a file, or a folder of another user.
    struct stat info {};
    // lstat reports on a link itself instead of following it, so a link fails the S_ISDIR test
    // below even when it leads to a folder.
    if (lstat (path.toRawUTF8(), &info) != 0)
    {
        error = std::strerror (errno);
        return {};
    }
    if (! S_ISDIR (info.st_mode) || info.st_uid != geteuid())
    {
        error = "The folder " + path + " for MIDI clips belongs to someone else.";
        return {};
    }
    // The mask 0077 covers the group and other bits: a folder of mode 0755 is set to 0700, one of
    // 0700 is left alone.
    if ((info.st_mode & 0077) != 0 && chmod (path.toRawUTF8(), 0700) != 0)
    {
        error = std::strerror (errno);
        return {};
    }
    return folder;
#endif
}
} // namespace patternMidi
