/*
 * Chooses an existing folder for a file dialog to open in. dialogFolder reads the user-dirs file
 * whole, userDirFromBytes takes the last assignment of the wanted key from it, and pathOf admits
 * or refuses the value; a refusal leads to a fixed name below the home folder. nearestExisting
 * then climbs from whichever path results until it meets a folder that exists. A missing or
 * oversized file yields empty bytes, and so no named folder, not an error.
 */
#include "editor/look/DialogFolders.h"

#include "content/formats/StrictUtf8.h"

namespace drumsUI
{
namespace
{
/** A user-dirs file names a handful of folders; anything far larger is not one. */
constexpr int maxUserDirsBytes = 64 * 1024;

const juce::String homeVariable ("$HOME");

juce::File configFolder (const juce::File& home)
{
    const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // Only an absolute path counts; a relative one is to be ignored.
    if (configured.startsWithChar ('/'))
        return juce::File (configured);
    return home.getChildFile (".config");
}

juce::MemoryBlock userDirsBytes (const juce::File& home)
{
    juce::MemoryBlock bytes;
    juce::FileInputStream in (configFolder (home).getChildFile ("user-dirs.dirs"));
    // One byte beyond the limit is requested, so a file of exactly 65536 bytes is accepted, while
    // a longer one gives 65537 and is dropped whole instead of being cut in mid-line.
    if (! in.openedOk() || in.readIntoMemoryBlock (bytes, maxUserDirsBytes + 1) > (size_t) maxUserDirsBytes)
        return {};
    return bytes;
}

/** The path a quoted value names, or nothing when it is not one of the two plain forms. */
std::optional<juce::String> pathOf (const juce::String& quoted, const juce::File& home)
{
    if (quoted.length() < 2 || ! quoted.startsWithChar ('"') || ! quoted.endsWithChar ('"'))
        return std::nullopt;

    const auto inner = quoted.substring (1, quoted.length() - 1);
    // The variable must stand alone or be followed by a slash: $HOME/Music leaves /Music to append
    // to the home path, while $HOMEX/a does not count as home and fails the leading-slash test.
    const bool fromHome = inner == homeVariable || inner.startsWith (homeVariable + "/");
    const auto rest = fromHome ? inner.substring (homeVariable.length()) : inner;
    if (! fromHome && ! rest.startsWithChar ('/'))
        return std::nullopt;

    if (rest.containsAnyOf ("\"\\`$"))
        return std::nullopt;
    for (auto p = rest.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return std::nullopt;

    for (const auto& step : juce::StringArray::fromTokens (rest, "/", ""))
        if (step == "." || step == "..")
            return std::nullopt;

    return fromHome ? home.getFullPathName() + rest : rest;
}

/** The folder itself or its nearest existing parent; the filesystem root only when allowed. */
juce::File nearestExisting (juce::File folder, bool rootCounts)
{
    while (folder != juce::File())
    {
        if (folder.isDirectory() && (rootCounts || ! folder.isRoot()))
            return folder;
        const auto parent = folder.getParentDirectory();
        // The root is its own parent, which ends the climb.
        if (parent == folder)
            break;
        folder = parent;
    }
    return {};
}
} // namespace

std::optional<juce::File> userDirFromBytes (const juce::MemoryBlock& bytes, const juce::String& key, const juce::File& home)
{
    const auto* text = static_cast<const char*> (bytes.getData());
    if (! isStrictUtf8 (text, bytes.getSize()))
        return std::nullopt;

    std::optional<juce::String> path;
    for (const auto& line : juce::StringArray::fromLines (juce::String::fromUTF8 (text, (int) bytes.getSize())))
    {
        const auto assignment = line.trimStart();
        // The path is overwritten either way, so an unusable later assignment also clears a usable
        // earlier one.
        if (assignment.startsWith (key + "="))
            path = pathOf (assignment.substring (key.length() + 1).trimEnd(), home);
    }

    if (! path.has_value())
        return std::nullopt;
    return juce::File (*path);
}

juce::File dialogFolder (DialogFolder kind)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const bool music = kind == DialogFolder::music;

    const auto wanted = userDirFromBytes (userDirsBytes (home), music ? "XDG_MUSIC_DIR" : "XDG_DOCUMENTS_DIR", home)
                            .value_or (home.getChildFile (music ? "Music" : "Documents"));

    if (const auto existing = nearestExisting (wanted, false); existing != juce::File())
        return existing;
    if (home.isDirectory())
        return home;
    // The root is accepted only here, when the home folder itself does not exist.
    return nearestExisting (home, true);
}
} // namespace drumsUI
