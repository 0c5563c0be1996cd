#pragma once

#include <algorithm>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace fastTanhFit
{
constexpr float edge = 7.90531110763549805f; // beyond it the fit and tanh both round to ±1

/** The fit's rational function of a clamped value, in double precision so that only the fit's own
    error is left; T is double, or a vector of doubles worked side by side with the same steps. */
template <typename T>
[[gnu::always_inline]] inline T ratio (T c) noexcept
{
    const T u = c * c;
    const T p = c * (4.89352455891786e-03 + u * (6.37261928875436e-04 + u * (1.48572235717979e-05
                + u * (5.12229709037114e-08 + u * (-8.60467152213735e-11 + u * (2.00018790482477e-13
                + u * -2.76076847742355e-16))))));
    const T q = 4.89352518554385e-03 + u * (2.26843463243900e-03 + u * (1.18534705686654e-04
                + u * 1.19825839466702e-06));
    return p / q;
}
} // namespace fastTanhFit

/** tanh for the voices' drive and the master stage without a library call: within 3e-7 of the
    exact value everywhere, odd, and never beyond ±1. The library's tanhf goes through expm1f,
    which dominated a sounding voice's cost; this is a rational function of x² (a minimax fit on
    the range where tanh is not yet 1 in single precision), so it has no branch but the clamp. */
inline float fastTanh (float x) noexcept
{
    using fastTanhFit::edge;
    const double c = x < -edge ? -edge : (x > edge ? edge : x);
    return (float) fastTanhFit::ratio (c);
}

/** fastTanh of the two channels at once, side by side in one vector register, each with the bits
    fastTanh gives it. The master stage runs both channels through it. */
inline void fastTanhPair (float& left, float& right) noexcept
{
#if defined(__SSE2__)
    using fastTanhFit::edge;
    const __m128d x = _mm_cvtps_pd (_mm_setr_ps (left, right, 0.0f, 0.0f));
    // max and min hand back their second operand when either is NaN, so a NaN passes, as above.
    const __m128d c = _mm_min_pd (_mm_set1_pd (edge), _mm_max_pd (_mm_set1_pd (-edge), x));
    alignas (16) float out[4];
    _mm_store_ps (out, _mm_cvtpd_ps (fastTanhFit::ratio (c)));
    left = out[0];
    right = out[1];
#else
    left = fastTanh (left);
    right = fastTanh (right);
#endif
}

/** fastTanh of each of n inputs, bit for bit, in a loop the compiler turns into vector code: the
    clamp is a minimum and a maximum with no branch, ordered so that a NaN passes through as
    fastTanh lets it. */
inline void fastTanhSpan (const float* in, float* out, int n) noexcept
{
    constexpr double edge = fastTanhFit::edge;
    for (int i = 0; i < n; ++i)
        out[i] = (float) fastTanhFit::ratio (std::max (std::min ((double) in[i], edge), -edge));
}
