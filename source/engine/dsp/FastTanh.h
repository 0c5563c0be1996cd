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

#if defined(__SSE2__)
namespace fastTanhFit
{
/** fastTanh of the two doubles in x, side by side, as floats in the low half of the result. max
    and min hand back their second operand when either is NaN, so a NaN passes, as in fastTanh. */
[[gnu::always_inline]] inline __m128 pair (__m128d x) noexcept
{
    const __m128d c = _mm_min_pd (_mm_set1_pd (edge), _mm_max_pd (_mm_set1_pd (-edge), x));
    return _mm_cvtpd_ps (ratio (c));
}
} // namespace fastTanhFit
#endif

/** fastTanh of the two channels at once, side by side in one vector register, each with the bits
    fastTanh gives it. The master stage runs both channels through it. */
inline void fastTanhPair (float& left, float& right) noexcept
{
#if defined(__SSE2__)
    alignas (16) float out[4];
    _mm_store_ps (out, fastTanhFit::pair (_mm_cvtps_pd (_mm_setr_ps (left, right, 0.0f, 0.0f))));
    left = out[0];
    right = out[1];
#else
    left = fastTanh (left);
    right = fastTanh (right);
#endif
}

/** fastTanh of each of n inputs, bit for bit, two at a time side by side. */
inline void fastTanhSpan (const float* in, float* out, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 2 <= n; i += 2)
    {
        const __m128 x = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (in + i)));
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + i), _mm_castps_si128 (fastTanhFit::pair (_mm_cvtps_pd (x))));
    }
#endif
    for (; i < n; ++i)
        out[i] = fastTanh (in[i]);
}
