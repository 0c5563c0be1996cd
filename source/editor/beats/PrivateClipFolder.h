#pragma once

#include <juce_core/juce_core.h>

namespace patternMidi
{
/** The folder for dragged clips: below the system's temporary folder, the current user's own.
    Where that folder is shared by every user, the clip folder is created for this user only
    (owner access only) and refused when another user owns it, so nobody else can read, replace
    or plant the files a host is about to import. An empty File with the error on failure. */
juce::File privateClipFolder (juce::String& error);
} // namespace patternMidi
