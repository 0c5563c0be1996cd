/*
 * Writes text with CRLF line ends to a temporary file and moves it over the target only after a
 * successful flush, so a failed write leaves the old file.
 */
#include "content/TextFileReplacement.h"

bool replaceTextFile (const juce::File& file, const juce::String& text)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.writeText (text, false, false, "\r\n"))
            return false;

        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
