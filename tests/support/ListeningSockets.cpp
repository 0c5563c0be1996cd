/*
 * Counts listening TCP sockets by collecting the inode numbers behind the process's descriptors,
 * then looking for them in the kernel's IPv4 and IPv6 tables. A table that cannot be read has no
 * lines and adds nothing.
 */
#include "support/ListeningSockets.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <set>

namespace
{
/** The inode numbers of the process's open sockets ("socket:[N]" descriptor links). */
std::set<juce::String> socketInodes()
{
    std::set<juce::String> inodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd", error))
    {
        // A link that cannot be read gives an empty path through the error code, and the prefix
        // test then passes over it.
        const juce::String target (std::filesystem::read_symlink (entry.path(), error).string());
        if (target.startsWith ("socket:["))
            inodes.insert (target.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false));
    }
    return inodes;
}
} // namespace

int listeningSocketsOfThisProcess()
{
    constexpr const char* listenState = "0A";
    const auto mine = socketInodes();
    int count = 0;
    for (const char* table : { "/proc/self/net/tcp", "/proc/self/net/tcp6" })
    {
        juce::StringArray lines;
        lines.addLines (juce::File (table).loadFileAsString());
        // Row 0 holds the column titles.
        for (int i = 1; i < lines.size(); ++i)
        {
            juce::StringArray fields;
            fields.addTokens (lines[i], " ", {});
            fields.removeEmptyStrings();
            // Column 3 is the connection state and column 9 the inode; shorter rows are skipped
            // before either is read.
            if (fields.size() > 9 && fields[3] == listenState && mine.count (fields[9]) > 0)
                ++count;
        }
    }
    return count;
}
