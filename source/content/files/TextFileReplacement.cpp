/*
 * Makes sure the parent folder exists, then writes the text through AtomicFileWrite.
 */
#include "content/files/TextFileReplacement.h"

#include "content/files/AtomicFileWrite.h"

bool replaceTextFile (const juce::File& file, const juce::String& text)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    return AtomicFileWrite::write (file, [&text] (juce::OutputStream& out)
    {
        // The first false selects UTF-8 over UTF-16.
        return out.writeText (text, false, false, "\r\n");
    }).written;
}
