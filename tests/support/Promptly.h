#pragma once

#include "support/Eventually.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

/** Runs the work on a helper thread and gives its result when it finished within the limit, else
    nothing. Work that hangs is left behind on its detached thread, so the test fails instead of
    hanging. */
template <typename Work>
auto runPromptly (Work work, double timeoutMs = 10000.0) -> std::optional<decltype (work())>
{
    using Result = decltype (work());
    struct Outcome
    {
        std::atomic<bool> done { false };
        std::optional<Result> result;
    };

    auto outcome = std::make_shared<Outcome>();
    std::thread worker ([outcome, task = std::move (work)]() mutable {
        outcome->result = task();
        outcome->done = true;
    });

    if (eventually ([&] { return outcome->done.load(); }, timeoutMs))
    {
        worker.join();
        return std::move (outcome->result);
    }

    worker.detach();
    return std::nullopt;
}
