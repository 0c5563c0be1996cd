#include "engine/voice/FilterResponse.h"

#include "engine/dsp/OnePole.h"

#include <algorithm>
#include <cmath>

namespace voiceFilter
{
double magnitude (int mode, double frequency, double cutoff, double resonance, double sampleRate) noexcept
{
    constexpr double pi = 3.141592653589793;

    if (mode <= 0)
    {
        // y += g (x - y): H(z) = g / (1 - p z^-1) with p = 1 - g.
        const double g = onePoleCoefficient (std::min (cutoff, onePoleCeiling * sampleRate), sampleRate);
        const double p = 1.0 - g;
        return g / std::sqrt (1.0 + p * p - 2.0 * p * std::cos (2.0 * pi * frequency / sampleRate));
    }

    // The trapezoidal state-variable filter maps the analogue prototype through tan(pi f / fs).
    const double ceiling = cutoffCeiling * sampleRate;
    const double omega = std::tan (pi * std::min (frequency, ceiling) / sampleRate)
                       / std::tan (pi * std::min (cutoff, ceiling) / sampleRate);
    const double k = damping (resonance);
    const double denominator = std::max (std::sqrt (k * k * omega * omega + (1.0 - omega * omega) * (1.0 - omega * omega)), 0.001);
    const double numerator = mode == 1 ? 1.0 : mode == 2 ? omega * omega : omega;
    return numerator / denominator;
}
} // namespace voiceFilter
