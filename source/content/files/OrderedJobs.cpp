#include "content/files/OrderedJobs.h"

#include "content/files/WorkerThreads.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace orderedJobs
{
int threads()
{
    return juce::jlimit (1, 8, (int) std::thread::hardware_concurrency());
}

bool run (size_t count, const std::function<void (size_t)>& work, const std::function<bool (size_t)>& take,
          size_t heldAtMost)
{
    // One piece per thread ahead of the one waited for, and one more so no thread idles.
    const auto window = heldAtMost > 0 ? std::min (heldAtMost, (size_t) threads() + 1) : (size_t) threads() + 1;
    const auto workers = std::min ((size_t) threads(), window);
    if (count < 2 || workers < 2)
    {
        for (size_t i = 0; i < count; ++i)
        {
            work (i);
            if (! take (i))
                return false;
        }
        return true;
    }

    struct Piece
    {
        juce::WaitableEvent done { true };
        std::exception_ptr failure;
    };

    std::vector<Piece> pieces (count);
    std::atomic<bool> stopped { false };
    size_t begun = 0;

    // Declared after what its jobs use, so that it is gone before them.
    WorkerThreads pool ((int) workers);

    const auto begin = [&]
    {
        const auto i = begun++;
        pool.add ([&work, &stopped, &piece = pieces[i], i]
        {
            try
            {
                if (! stopped.load())
                    work (i);
            }
            catch (...)
            {
                piece.failure = std::current_exception();
            }
            piece.done.signal();
        });
    };

    // Every begun piece has ended before run returns, however it returns.
    const auto finish = [&]
    {
        stopped = true;
        for (size_t i = 0; i < begun; ++i)
            pieces[i].done.wait();
    };

    try
    {
        for (size_t i = 0; i < count; ++i)
        {
            while (begun < count && begun < i + window)
                begin();

            pieces[i].done.wait();
            if (pieces[i].failure != nullptr)
                std::rethrow_exception (pieces[i].failure);

            if (! take (i))
            {
                finish();
                return false;
            }
        }
    }
    catch (...)
    {
        finish();
        throw;
    }

    finish();
    return true;
}
//==============================================================================
struct Background::Piece
{
    Work work;
    juce::WaitableEvent done { true };
    bool succeeded = false;
    juce::String error;
    std::exception_ptr failure;
};

Background::Background() : pool (std::make_unique<WorkerThreads> (threads()))
{
}

Background::~Background()
{
    waitFor (pieces.size());
}

void Background::waitFor (size_t count)
{
    for (; waited < count; ++waited)
        pieces[waited].done.wait();
}

void Background::add (Work work)
{
    if (pieces.size() >= (size_t) threads())
        waitFor (pieces.size() - (size_t) threads() + 1);

    // A deque keeps its elements in place as it grows, so each job may hold on to its piece.
    auto& piece = pieces.emplace_back();
    piece.work = std::move (work);
    pool->add ([&piece]
    {
        try
        {
            piece.succeeded = piece.work (piece.error);
        }
        catch (...)
        {
            piece.failure = std::current_exception();
        }
        piece.work = nullptr;   // what it held goes as soon as it is done
        piece.done.signal();
    });
}

bool Background::finish (juce::String& error)
{
    waitFor (pieces.size());
    for (auto& piece : pieces)
    {
        if (piece.failure != nullptr)
            std::rethrow_exception (piece.failure);
        if (! piece.succeeded)
        {
            error = piece.error;
            return false;
        }
    }
    return true;
}
} // namespace orderedJobs
