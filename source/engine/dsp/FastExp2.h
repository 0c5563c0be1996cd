#pragma once

#include <cstdint>
#include <cstring>

/** 2^x without a library call, for |x| up to 1000, within 1e-9 relative error. */
inline double exp2Near (double x) noexcept
{
    constexpr double roundingShift = 6755399441055744.0;
    const double whole = (x + roundingShift) - roundingShift;
    const double f = (x - whole) * 0.6931471805599453; // in [-ln2 / 2, ln2 / 2]

    // e^f by its Taylor series to the 8th power, enough for |f| below 0.35.
    const double p = 1.0 + f * (1.0 + f * (1.0 / 2.0 + f * (1.0 / 6.0 + f * (1.0 / 24.0 + f * (1.0 / 120.0
                   + f * (1.0 / 720.0 + f * (1.0 / 5040.0 + f * (1.0 / 40320.0))))))));

    const auto exponent = static_cast<std::uint64_t> (static_cast<std::int64_t> (whole) + 1023) << 52;
    double scale;
    std::memcpy (&scale, &exponent, sizeof scale);
    return p * scale;
}
