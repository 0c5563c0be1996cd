#include "content/library/PortableFiles.h"

namespace portableFiles
{
juce::String presetTooLargeMessage (juce::uint64 bytes, const juce::String& presetName)
{
    return "Preset " + (presetName.isEmpty() ? juce::String() : presetName + " ") + "needs "
           + juce::String ((double) bytes / 1048576.0, 1)
           + " MiB unpacked; the limit is 256 MiB. Remove unused samples or use shorter source files, then save the kit "
             "again. Trimming alone retains the embedded original.";
}

juce::String bankEntryName (int position)
{
    return "preset-" + juce::String (position).paddedLeft ('0', 3) + presetExtension;
}
} // namespace portableFiles
