/*
 * Measures how long creating, preparing and destroying an instance takes. Each round runs the
 * phases in turn with one Stopwatch and adds a lap to each phase's list; after the last round each
 * PhaseTimes sorts its list and prints the median and the fastest.
 */
#include "InstantiationTiming.h"

#include <algorithm>
#include <iomanip>
#include <utility>
#include <vector>

namespace
{
struct PhaseTimes
{
    const char* name;
    std::vector<double> milliseconds;

    // Needs at least one entry. Sorting changes the list itself, so the round order is lost. With
    // an even count the upper middle value is taken: of four times, the third smallest.
    void print (std::ostream& out)
    {
        std::sort (milliseconds.begin(), milliseconds.end());
        out << std::left << std::setw (12) << name << std::right << std::fixed << std::setprecision (1)
            << " median " << std::setw (7) << milliseconds[milliseconds.size() / 2] << " ms"
            << "   fastest " << std::setw (7) << milliseconds.front() << " ms\n";
    }
};

class Stopwatch
{
public:
    double lap()
    {
        // One clock reading both ends this lap and starts the next, so no time falls between two
        // laps.
        const auto now = juce::Time::getMillisecondCounterHiRes();
        return now - std::exchange (start, now);
    }

private:
    double start = juce::Time::getMillisecondCounterHiRes();
};
} // namespace

void timeInstantiation (PluginLoader& loader, const juce::PluginDescription& description, double sampleRate,
                        int blockSize, int rounds, std::ostream& out)
{
    PhaseTimes create { "create", {} }, prepare { "prepare", {} }, destroy { "destroy", {} }, total { "total", {} };

    for (int round = 0; round < rounds; ++round)
    {
        Stopwatch stopwatch;
        auto instance = loader.createInstance (description, sampleRate, blockSize);
        create.milliseconds.push_back (stopwatch.lap());
        PluginLoader::prepare (*instance, sampleRate, blockSize);
        prepare.milliseconds.push_back (stopwatch.lap());
        // Releasing and deleting are timed together as the destroy phase.
        instance->releaseResources();
        instance.reset();
        destroy.milliseconds.push_back (stopwatch.lap());
        // Destruction is left out: 40 ms to create and 10 ms to prepare give 50. Totals are formed
        // per round, so their median need not equal the sum of the two medians.
        total.milliseconds.push_back (create.milliseconds.back() + prepare.milliseconds.back());
    }

    out << "instantiation over " << rounds << " rounds (create + prepare is what a host waits for):\n";
    for (auto* phase : { &create, &prepare, &total, &destroy })
        phase->print (out);

    out << "scan         once    " << std::setw (7) << loader.scanMilliseconds()
        << " ms   (the library's first load, with one instance created and queried)\n";
}
