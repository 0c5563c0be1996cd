#pragma once

#include "engine/samples/DrumSample.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace drumsUI
{
/** Decodes one audio file into a drum sample on the thread "Drum sample import", so that a minute
    of compressed audio does not hold up the editor. It touches no processor state: its owner
    polls finished() on the message thread and installs the result. Deleting the job cancels it:
    the decoder gives up at its next stretch and the thread is awaited. */
class SampleImportJob final : private juce::Thread
{
public:
    /** Starts decoding at once; when no thread can be started, decodes before returning. */
    SampleImportJob (const juce::File& file, int voice);
    ~SampleImportJob() override;

    /** The decode has ended; sample and error are complete from then on. */
    bool finished() const noexcept { return done.load (std::memory_order_acquire); }

    /** Blocks until the decode has ended. */
    void waitUntilFinished();

    const juce::File file;
    const int voice;

    /** Written by the decoding thread only, before finished() turns true. */
    std::shared_ptr<const DrumSample> sample;
    juce::String error;

private:
    void run() override;

    std::atomic<bool> done { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleImportJob)
};
} // namespace drumsUI
