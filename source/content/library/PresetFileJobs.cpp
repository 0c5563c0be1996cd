#include "content/library/PresetFileJobs.h"

#include <exception>

PresetFileJobs::PresetFileJobs() : juce::Thread ("ZURE DRUMS preset files")
{
}

PresetFileJobs::~PresetFileJobs()
{
    // Every step of a job asks report() whether to go on, so the wait is short; the job's files
    // are removed by the job itself on its way out.
    signalThreadShouldExit();
    notify();
    stopThread (-1);
}

bool PresetFileJobs::start (Work workToRun)
{
    if (busy())
        return false;

    work = std::move (workToRun);
    finished = nullptr;
    permille.store (0);
    state.store (running);

    if (! isThreadRunning() && ! startThread())
    {
        // Without a worker the work runs here: slow, but the user's file is still written.
        auto whenDone = work ([this] (double fraction) { return report (fraction); });
        work = nullptr;
        finished = std::move (whenDone);
        state.store (ended);
        return true;
    }

    notify();
    return true;
}

bool PresetFileJobs::finish()
{
    if (state.load() != ended)
        return false;

    // The worker is done with both members once it has published the end.
    auto whenDone = std::move (finished);
    finished = nullptr;
    state.store (idle);

    if (whenDone != nullptr)
        whenDone();
    return true;
}

bool PresetFileJobs::report (double fraction)
{
    permille.store (juce::jlimit (0, 1000, (int) (fraction * 1000.0)));
    if (onProgress != nullptr)
        onProgress();
    return ! threadShouldExit();
}

void PresetFileJobs::run()
{
    while (! threadShouldExit())
    {
        if (state.load() != running)
        {
            wait (-1);
            continue;
        }

        Finish whenDone;
        try
        {
            whenDone = work ([this] (double fraction) { return report (fraction); });
        }
        catch (const std::exception&)
        {
            // Each operation reports its own failures; one that escaped ends the job without a
            // finish, and its owner sees a job that ended with nothing to say.
        }

        work = nullptr;
        finished = std::move (whenDone);
        state.store (ended);
    }
}
