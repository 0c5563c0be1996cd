#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

/** The worker thread "ZURE DRUMS preset files", on which the User preset file operations that can
    take long (saving, importing and exporting presets and soundbanks) do their file work, one
    operation at a time, so that the editor stays responsive meanwhile.

    A job is split by thread. What it needs from the processor's shared trees is copied on the
    message thread before it starts; the worker then encodes, compresses, writes, reads and checks,
    touching nothing the message thread owns; and what the job returns (its finish) runs on the
    message thread again, where it hands its results to the shared trees. Nothing is posted to
    the message thread: the owner's timers call finish, which runs the finish of a job that has
    ended.

    A second job is refused while one has not been finished: two operations on the User library
    or on one file never interleave, and what the user asked for is never queued behind work
    whose outcome they have not yet seen.

    Destroying the object asks a running job to stop, waits for the thread, and drops a finish
    that has not run: the job's files are its own until the finish hands them over.
*/
class PresetFileJobs : private juce::Thread
{
public:
    /** Tells the owner how far the job has come (0 to 1); false once the job should stop. Only
        the worker calls it, as often as it likes. */
    using Progress = std::function<bool (double fraction)>;
    /** The message-thread part of a finished job. */
    using Finish = std::function<void()>;
    /** The worker's part of a job: does the long work and returns what the message thread does
        with its results. */
    using Work = std::function<Finish (const Progress&)>;

    PresetFileJobs();
    ~PresetFileJobs() override;

    /** Message thread: runs the work on the worker; false (and nothing happens) while an earlier
        job has not been finished. */
    bool start (Work work);

    /** A job was started and its finish has not run yet. */
    bool busy() const noexcept { return state.load() != idle; }

    /** The worker is still at a job (busy, and not yet ready to finish). */
    bool working() const noexcept { return state.load() == running; }

    /** How far the running job has come, 0 to 100. */
    int percent() const noexcept { return (int) (permille.load() / 10); }

    /** Message thread: runs the finish of a job that has ended; true when one ran. */
    bool finish();

    /** Called on the worker at every progress report of a job; tests slow or hold the work here
        and ask stopping() to let go when the owner goes. */
    std::function<void()> onProgress;

    /** The owner is going: a job that waits should stop waiting. */
    bool stopping() const { return threadShouldExit(); }

private:
    void run() override;
    bool report (double fraction);

    enum State { idle, running, ended };
    std::atomic<int> state { idle };
    std::atomic<int> permille { 0 };
    Work work;
    Finish finished;

    JUCE_DECLARE_NON_COPYABLE (PresetFileJobs)
};
