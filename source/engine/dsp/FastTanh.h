#pragma once

/** tanh for the voices' drive and the master stage without a library call: within 3e-7 of the
    exact value everywhere, odd, and never beyond ±1. The library's tanhf goes through expm1f,
    which dominated a sounding voice's cost; this is a rational function of x² (a minimax fit on
    the range where tanh is not yet 1 in single precision), so it has no branch but the clamp. */
inline float fastTanh (float x) noexcept
{
    constexpr float edge = 7.90531110763549805f; // beyond it the fit and tanh both round to ±1
    const double c = x < -edge ? -edge : (x > edge ? edge : x);
    const double u = c * c;

    // In double precision, so that only the fit's own error is left.
    const double p = c * (4.89352455891786e-03 + u * (6.37261928875436e-04 + u * (1.48572235717979e-05
                     + u * (5.12229709037114e-08 + u * (-8.60467152213735e-11 + u * (2.00018790482477e-13
                     + u * -2.76076847742355e-16))))));
    const double q = 4.89352518554385e-03 + u * (2.26843463243900e-03 + u * (1.18534705686654e-04
                     + u * 1.19825839466702e-06));
    return (float) (p / q);
}
