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
            {
                double sum = 0.0;
                for (int q = 0; q < taps; ++q)
                {
                    const float value = kernel.tables[table][std::abs ((q + firstTap) * steps - step)];
                    built->values[table][step][q] = value;
                    sum += value;
                }
                built->sums[table][step] = (float) sum;
            }

        return std::unique_ptr<const SincPhaseRows> (std::move (built));
    }();
    return *rows;
}
