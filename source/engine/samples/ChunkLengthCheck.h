#pragma once

#include <juce_core/juce_core.h>

/** Whether every metadata chunk of a WAV (RIFF or RF64) or AIFF file fits into the file. The
    framework's readers allocate whatever length a metadata chunk claims and then copy it into
    text, so a few hostile bytes claiming a gigabyte would cost gigabytes. The sound data's own
    chunk may run past the end (a cut recording); the decode checks that one. A stream that is
    neither format passes: its own reader judges it. */
bool metadataChunksFit (juce::InputStream& stream);
