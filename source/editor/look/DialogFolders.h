#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace drumsUI
{
/** The two places file dialogs open in: audio (MIDI clips, samples, wavetables) and documents
    (presets and soundbanks). */
enum class DialogFolder
{
    music,
    documents
};

/** The folder a file dialog starts in, one that exists: the desktop's own music or documents
    folder as its user-dirs file (in XDG_CONFIG_HOME, else ~/.config) names it, or ~/Music and
    ~/Documents when it names none; when that folder does not exist, its nearest existing parent
    below the filesystem root; else the home folder.

    Many fresh Linux accounts have neither folder, and a dialog offering a name inside a missing
    folder cannot save there. */
juce::File dialogFolder (DialogFolder);

/** The folder that a user-dirs file's bytes assign to the key (for example "XDG_MUSIC_DIR"), read
    as the desktop writes it: KEY="$HOME/path" or KEY="/path", the last assignment counting.
    Nothing when there is none or the last one is unusable: not quoted, another variable or
    expansion, an escape, a control character, a "." or ".." step, or bytes that are not UTF-8.
    The file comes from outside, so it is never handed to a shell and nothing else is expanded. */
std::optional<juce::File> userDirFromBytes (const juce::MemoryBlock& bytes, const juce::String& key, const juce::File& home);
} // namespace drumsUI
