#pragma once

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <numeric>
#include <vector>

/** Wall times of an operation and of a plain baseline on the same bytes, taken one after the other
    in each iteration, reported as their ratio: a busy machine slows both alike, so the ratio
    holds where the times do not. */
class BaselineRatios
{
public:
    template <typename Work>
    static double seconds (Work&& work)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }

    void add (double operationSeconds, double baselineSeconds)
    {
        ratios.push_back (operationSeconds / baselineSeconds);
        baselines.push_back (baselineSeconds);
    }

    /** ratio_min, ratio_max, ratio_mean and the baseline's mean seconds as counters. */
    void report (benchmark::State& state) const
    {
        if (ratios.empty())
            return;
        state.counters["ratio_min"] = *std::min_element (ratios.begin(), ratios.end());
        state.counters["ratio_max"] = *std::max_element (ratios.begin(), ratios.end());
        state.counters["ratio_mean"] = std::accumulate (ratios.begin(), ratios.end(), 0.0) / (double) ratios.size();
        state.counters["baseline_s"] = std::accumulate (baselines.begin(), baselines.end(), 0.0) / (double) baselines.size();
    }

    /** Runs a command line program to its end; false when it could not be started or failed. */
    static bool runProgram (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        if (! process.start (arguments, juce::ChildProcess::wantStdErr))
            return false;
        process.readAllProcessOutput();
        return process.waitForProcessToFinish (600000) && process.getExitCode() == 0;
    }

private:
    std::vector<double> ratios, baselines;
};
