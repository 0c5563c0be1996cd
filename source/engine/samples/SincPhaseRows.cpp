#include "engine/samples/SincPhaseRows.h"

#include <cstdlib>
#include <memory>

const SincPhaseRows& SincPhaseRows::get()
{
    static const std::unique_ptr<const SincPhaseRows> rows = [] {
        std::unique_ptr<SincPhaseRows> built (new SincPhaseRows());
        const auto& kernel = DrumSample::kernel();
        constexpr int steps = DrumSample::kernelSteps;

        for (int table = 0; table < DrumSample::kernelTables; ++table)
            for (int step = 0; step <= steps; ++step)
                for (int q = 0; q < taps; ++q)
                    built->values[table][step][q] = kernel.tables[table][std::abs ((q + firstTap) * steps - step)];

        return std::unique_ptr<const SincPhaseRows> (std::move (built));
    }();
    return *rows;
}
