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
    enum class Step { open, write, flush, rename };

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
    };

    /** Writes what content puts into the stream (false from content fails the write step). */
    static Outcome write (const juce::File& target, const std::function<bool (juce::OutputStream&)>& content,
                          const Faults& faults = {});
};
