/*
 * Samples each kernel table at every tap and step once, storing values, slopes and sums that stay
 * read-only afterwards.
 */
#include "engine/samples/SincPhaseRows.h"

#include <cstdlib>
#include <memory>

const SincPhaseRows& SincPhaseRows::get()
{
    static const std::unique_ptr<const SincPhaseRows> rows = [] {
        std::unique_ptr<SincPhaseRows> built (new SincPhaseRows());
        const auto& kernel = DrumSample::kernel();
        constexpr int steps = DrumSample::kernelSteps;
        // The kernel is symmetric, so the absolute offset is the index; at the last step, tap 0
        // gives |-15 * steps - steps| = 16 * steps, the furthest point read.
        const auto tapAt = [&] (int table, int step, int q) { return kernel.tables[table][std::abs ((q + firstTap) * steps - step)]; };

        for (int table = 0; table < DrumSample::kernelTables; ++table)
            for (int step = 0; step <= steps; ++step)
            {
                double sum = 0.0;
                for (int q = 0; q < taps; ++q)
                {
                    const float value = tapAt (table, step, q);
                    sum += value;

                    // The final step gets only a sum, the end point for blending; a slope there
                    // would need a step beyond it.
                    if (step < steps)
                    {
                        built->values[table][step][q] = value;
                        built->values[table][step][taps + q] = tapAt (table, step + 1, q) - value;
                    }
                }
                built->sums[table][step] = (float) sum;
            }

        return std::unique_ptr<const SincPhaseRows> (std::move (built));
    }();
    return *rows;
}
