#include "panels/SampleImportJob.h"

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
    stopThread (-1);
}

void SampleImportJob::waitUntilFinished()
{
    waitForThreadToExit (-1);
}

void SampleImportJob::run()
{
    sample = DrumSample::import (file, error, [this] { return threadShouldExit(); });
    done.store (true, std::memory_order_release);
}
} // namespace drumsUI
