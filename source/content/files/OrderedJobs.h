#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

class WorkerThreads;

/** Independent pieces of work done on several threads at once, whose results are taken in order.

    What reads or writes many presets (a soundbank) spends its time on each preset alone; the
    presets can be worked on side by side while the caller still meets them, and their failures,
    in the order of the bank.
*/
namespace orderedJobs
{
/** Calls work (i) for every i in [0, count), several at once on threads of a pool of its own, and
    take (i) on the calling thread in ascending order, each once its work is done. After a take
    that returns false no further take is called and work not yet begun is skipped; run returns
    once no work is running any more.

    Only a few pieces are begun ahead of the one to be taken next (about one per thread, and never
    more than heldAtMost, the one to be taken included), so that the results waiting to be taken
    stay few however long the list is: a caller whose pieces may each hold much memory sets how
    many may hold it at once. 0 leaves it to the threads.

    An exception thrown by a piece of work is thrown again from run, in the place of its take.
    Returns whether every take returned true. */
bool run (size_t count, const std::function<void (size_t)>& work, const std::function<bool (size_t)>& take,
          size_t heldAtMost = 0);

/** How many threads run and Background use: one per core, at most eight. */
int threads();

/** Pieces of work handed over one at a time, in order, and done on several threads while more are
    handed over; what matters of them is whether they all succeeded, and if not, the message of the
    first that failed in the order they were handed over. A soundbank's presets are compressed
    this way while the next ones are still being read.

    Used from one thread. The destructor waits for the work under way. */
class Background
{
public:
    /** True on success; on failure sets the message. */
    using Work = std::function<bool (juce::String& error)>;

    Background();
    ~Background();

    /** Starts the work; first waits while as many pieces as there are threads are still under
        way, so that the work handed over and waiting stays little. */
    void add (Work work);

    /** Waits for all the work; false, with the message of the first piece that failed, when one
        did. An exception of a piece is thrown again here, the first in order. */
    bool finish (juce::String& error);

private:
    struct Piece;
    std::deque<Piece> pieces;
    size_t waited = 0;
    std::unique_ptr<WorkerThreads> pool;

    void waitFor (size_t count);

    JUCE_DECLARE_NON_COPYABLE (Background)
};
} // namespace orderedJobs
