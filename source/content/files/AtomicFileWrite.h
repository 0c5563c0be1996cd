#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Writes a file so that nobody ever finds it half-written: the bytes go to a hidden temporary file
    in the same folder, which is flushed to the disk and then renamed over the target in one step.
    Whatever fails, the target keeps its old content (or stays absent) and the temporary file goes.

    Only a process that dies in the middle (killed, or the power gone) leaves its temporary file
    behind. The writer holds an advisory lock on its temporary file for as long as the file exists,
    and the system drops that lock with the process, however it ends: so a temporary file whose
    lock can be taken is one that nobody is writing any more, and removeAbandoned may delete it.
*/
class AtomicFileWrite
{
public:
    /** The steps of a write, in order. */
    enum class Step { open, write, flush, verify, rename };

    /** What an injected fault does to a step: nothing (false), fail it (true), or fail it as a
        full disk does. */
    struct Fault
    {
        Fault (bool failsStep = false) : fails (failsStep) {}
        static Fault diskFull()
        {
            Fault fault (true);
            fault.full = true;
            return fault;
        }

        bool fails;
        bool full = false;
    };

    /** Asked before each step finishes. Tests use it to fail each step in turn; the program leaves
        it empty. */
    using Faults = std::function<Fault (const juce::File& target, Step)>;

    struct Outcome
    {
        bool written = false;
        /** The step that failed, when one did. */
        Step failedAt = Step::open;
        /** The file stream's own error text, when it gave one. */
        juce::String error;
        /** The disk (or the user's quota on it) had no room left: the one failure that callers
            word for the user, since its cure lies outside the program. */
        bool diskFull = false;

        /** The stream's own text when writing or flushing failed and it gave one, else fallback. */
        juce::String streamErrorOr (const juce::String& fallback) const
        {
            const bool streamFailed = failedAt == Step::write || failedAt == Step::flush;
            return streamFailed && error.isNotEmpty() ? error : fallback;
        }
    };

    /** Looks at the complete, flushed temporary file before it replaces the target; false keeps
        the target as it was. */
    using Verify = std::function<bool (const juce::File& written)>;

    /** True for the system's own text of a full disk or an exhausted disk quota, which is all a
        failed file stream keeps of its error. */
    static bool isDiskFullError (const juce::String& systemError);

    /** What every caller says when a write failed for a full disk, followed by what it kept. */
    static juce::String diskFullMessage (const juce::String& whatWasKept);

    /** Writes what content puts into the stream (false from content fails the write step). */
    static Outcome write (const juce::File& target, const std::function<bool (juce::OutputStream&)>& content,
                          const Faults& faults = {}, const Verify& verify = {});

    /** For a file that only this process reads, in a folder of its own that goes when the work
        is done (a soundbank's presets staged on their way into the archive): the steps open,
        write and flush, with the same faults and outcome as write, but written in place, without
        a temporary file renamed into place or a sync to the disk, which no reader of it needs.
        Whatever fails, the file goes. The file must not exist yet. */
    static Outcome writeScratch (const juce::File& target, const std::function<bool (juce::OutputStream&)>& content,
                                 const Faults& faults = {});

    /** A complete, flushed and verified temporary file beside its target, waiting for publish. It
        stays locked, as a temporary file being written does, for as long as it exists, so that no
        sweep of abandoned files takes it; when the object goes unpublished the file goes with it.
        Move-only. */
    class Staged
    {
    public:
        Staged() = default;
        Staged (Staged&& other) noexcept;
        Staged& operator= (Staged&& other) noexcept;
        ~Staged();

        /** The temporary file; none once published or discarded. */
        const juce::File& file() const noexcept { return temporary; }
        /** Deletes the file, then lets its lock go. */
        void discard();

    private:
        friend class AtomicFileWrite;
        /** Creates a new temporary file beside the target, exclusively, and locks it; none is
            staged when it could not be made. */
        void create (const juce::File& target);
        /** The file is renamed away: only its lock is let go. */
        void release();

        juce::File temporary;
        int fd = -1;

        JUCE_DECLARE_NON_COPYABLE (Staged)
    };

    /** The first half of write, for work that must decide later whether the file goes in: the
        staged file, held by staged. On failure nothing is staged. */
    static Outcome stage (const juce::File& target, const std::function<bool (juce::OutputStream&)>& content,
                          const Faults& faults, const Verify& verify, Staged& staged);

    /** The second half: the staged file replaces the target in one rename. Whatever the outcome,
        staged is used up; on failure its file goes. */
    static Outcome publish (Staged& staged, const juce::File& target, const Faults& faults = {});

    /** The name of the file whose temporary file this name is (".<target>.<32 hex digits>.tmp");
        empty when it is not the name of one. */
    static juce::String targetNameOf (const juce::String& fileName);

    /** Deletes the temporary files in the folder that a write left behind when its process died,
        for the targets the predicate accepts; a file whose writer is still at work, or that is
        staged, is kept. The number deleted. */
    static int removeAbandoned (const juce::File& folder, const std::function<bool (const juce::String& targetName)>& isOwnTarget);
};
