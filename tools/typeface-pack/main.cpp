// Packs an OpenType face into the framework's typeface stream, which the editor embeds so that
// it never starts the font engine's scan of the installed fonts.
//
// usage: zure_typeface_pack <face.otf> <face.typeface>
//
// Run it for each face in source/resources/fonts/ after changing one, then configure the build
// again: the framework's resource step watches only its list of files, not their bytes. A test
// checks that the packed faces match their OpenType files.

#include "editor/look/TypefacePack.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: zure_typeface_pack <face.otf> <face.typeface>\n";
        return 2;
    }

    const auto here = juce::File::getCurrentWorkingDirectory();
    juce::MemoryBlock openType;
    if (! here.getChildFile (argv[1]).loadFileAsData (openType))
    {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }

    const auto packed = drumsUI::packTypeface (openType.getData(), openType.getSize());
    if (packed.isEmpty() || ! here.getChildFile (argv[2]).replaceWithData (packed.getData(), packed.getSize()))
    {
        std::cerr << "cannot pack " << argv[1] << " into " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
