/*
 * Runs one import: the constructor launches the decode, and run() stores its outcome before
 * raising the flag the owner polls.
 */
#include "panels/SampleImportJob.h"

#include "content/presets/ZureFactoryNames.h"

namespace drumsUI
{
SampleImportJob::SampleImportJob (const juce::File& fileToImport, int targetVoice)
    : juce::Thread ("Drum sample import"), file (fileToImport), voice (targetVoice)
{
    if (! startThread())
        run();
}

SampleImportJob::~SampleImportJob()
{
    signalThreadShouldExit();
    // The -1 waits without a limit, because run() writes members that are about to be destroyed.
    stopThread (-1);
}

void SampleImportJob::waitUntilFinished()
{
    waitForThreadToExit (-1);
}

void SampleImportJob::run()
{
    sample = DrumSample::import (file, ZureFactoryNames::restoredName, error, [this] { return threadShouldExit(); });
    done.store (true, std::memory_order_release);
}
} // namespace drumsUI
