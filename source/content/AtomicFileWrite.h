#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Writes a file so that nobody ever finds it half-written: the bytes go to a hidden temporary file
    in the same folder, which is flushed to the disk and then renamed over the target in one step.
    Whatever fails, the target keeps its old content (or stays absent) and the temporary file goes.
*/
class AtomicFileWrite
{
public:
    /** The steps of a write, in order. */
    enum class Step { open, write, flush, verify, rename };

    /** Asked before each step finishes; true makes that step fail. Tests use it to fail each step
        in turn; the program leaves it empty. */
    using Faults = std::function<bool (const juce::File& target, Step)>;

    struct Outcome
    {
        bool written = false;
        /** The step that failed, when one did. */
        Step failedAt = Step::open;
        /** The file stream's own error text, when it gave one. */
        juce::String error;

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

    /** Writes what content puts into the stream (false from content fails the write step). */
    static Outcome write (const juce::File& target, const std::function<bool (juce::OutputStream&)>& content,
                          const Faults& faults = {}, const Verify& verify = {});

    /** The first half of write, for work that must decide later whether the file goes in: the
        complete, flushed and verified temporary file (named in temporary) beside the target. On
        failure it is gone. */
    static Outcome stage (const juce::File& target, const std::function<bool (juce::OutputStream&)>& content,
                          const Faults& faults, const Verify& verify, juce::File& temporary);

    /** The second half: the staged temporary file replaces the target in one rename. On failure
        the temporary file goes. */
    static Outcome publish (const juce::File& temporary, const juce::File& target, const Faults& faults = {});
};
