#pragma once

#include <juce_core/juce_core.h>

/** The code that an upload must present: made anew at every start of the server from the operating
    system's secure random source, shown only in the editor, never stored or logged. */
namespace accessCode
{
constexpr int length = 16;

/** 16 upper-case hexadecimal characters (64 random bits); empty when the system gives no random
    bytes. */
juce::String make();

/** Whether an Authorization value is exactly "Bearer " followed by the code. Takes the same time
    wherever the two differ, so that the answer's timing tells a guesser nothing. An empty code
    authorises nothing. */
bool authorises (const juce::String& authorization, const juce::String& code);
} // namespace accessCode
