#pragma once

#include "support/Promptly.h"

#include <memory>

/** Destroys the object on a helper thread; true when that finished within the limit. A destructor
    that hangs is left behind on its detached thread, so the test fails instead of hanging. */
template <typename Object>
bool destroyPromptly (std::unique_ptr<Object> object, double timeoutMs = 10000.0)
{
    return runPromptly ([victim = std::move (object)]() mutable {
               victim.reset();
               return true;
           }, timeoutMs)
        .has_value();
}
