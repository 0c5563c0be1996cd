#pragma once

#include <juce_core/juce_core.h>

/** Replaces a file's content with UTF-8 text (no byte-order mark, CRLF line ends) by writing a
    temporary file next to it and moving that over the target, so that a reader sees either the
    old or the new file, never a part of one. Creates the folder when needed; false when the
    folder, the write or the move fails (the target then keeps its old content). */
bool replaceTextFile (const juce::File& file, const juce::String& text);
