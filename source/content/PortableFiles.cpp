#include "content/PortableFiles.h"

namespace portableFiles
{
juce::String bankEntryName (int position)
{
    return "preset-" + juce::String (position).paddedLeft ('0', 3) + presetExtension;
}
} // namespace portableFiles
