#pragma once

#include "support/Eventually.h"

#include <atomic>
#include <memory>
#include <thread>

/** Destroys the object on a helper thread; true when that finished within the limit. A destructor
    that hangs is left behind on its detached thread, so the test fails instead of hanging. */
template <typename Object>
bool destroyPromptly (std::unique_ptr<Object> object, double timeoutMs = 10000.0)
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    std::thread destroyer ([victim = std::move (object), done]() mutable {
        victim.reset();
        *done = true;
    });

    if (eventually ([&] { return done->load(); }, timeoutMs))
    {
        destroyer.join();
        return true;
    }

    destroyer.detach();
    return false;
}
