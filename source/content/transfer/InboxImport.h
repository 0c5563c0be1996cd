#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Files one received upload into the inbox: checks that the file is sound audio within the sample
    limits, then, under the inbox lock, stores it under a new name and lists it in the inbox's
    catalogue, or drops it as a duplicate of a listed sample. A refused upload leaves the inbox and
    its catalogue as they were and the received file deleted. */
class InboxImport
{
public:
    using StopCheck = std::function<bool()>;

    InboxImport (juce::File inbox, juce::String lockName, int lockWaitMs, StopCheck shouldStop);

    /** Imports the file under the upload's name and category; the error sentence, or empty on
        success (a duplicate counts as one). The file is gone afterwards either way. */
    juce::String import (const juce::File& upload, const juce::String& name, const juce::String& category) const;

    static constexpr int maxSamples = 2000;
    static constexpr int decodeBlockFrames = 8192;

private:
    struct Audio
    {
        int channels = 0;
        juce::int64 frames = 0;
        double rate = 0.0;
    };

    /** Decodes the whole file block by block; the error sentence, or empty with the facts filled. */
    juce::String check (const juce::File& upload, Audio& audio) const;

    /** Under the lock: the catalogue's records checked and the upload stored and listed. */
    juce::String file (const juce::File& upload, const juce::var& record, const juce::String& sha256,
                       const juce::String& extension) const;

    const juce::File inbox;
    const juce::String lockName;
    const int lockWaitMs;
    const StopCheck shouldStop;
};
