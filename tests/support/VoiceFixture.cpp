/*
 * Recovers the signals inside a voice from rendered audio by undoing the output stages from the
 * outside in. A render passes through leftSum or rightSum to lose the outer tanh, then through
 * filterOutput with the curve from amplitudeAfterHit, then through onePoleInput with the g of
 * onePoleCoefficient. The curve and the coefficient read sampleRate, and the curve the voice's
 * parameters, when called, so take them while these still hold what the render used.
 */
#include "support/VoiceFixture.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double notKnown = std::numeric_limits<double>::quiet_NaN();

// A sample of exactly 1 or -1 comes back infinite and anything beyond as NaN, so the sum must stay
// below full scale.
std::vector<double> inverseTanh (const std::vector<float>& channel)
{
    std::vector<double> result;
    result.reserve (channel.size());
    for (float value : channel)
        result.push_back (std::atanh ((double) value));
    return result;
}
} // namespace

void VoiceFixture::SetUp()
{
    EngineFixture::SetUp();
    set ("master", 1.0f);
    set ("kit_bypass", 1.0f);
    // Comes after both writes, so that gain and bypass start on these values instead of gliding
    // towards them.
    settle();
}

void VoiceFixture::setVoice (int voice, Fields fields)
{
    for (const auto& [field, value] : fields)
        set (Radir::id (voice, field), value);
}

void VoiceFixture::plainVoice (int voice, Fields overrides)
{
    setVoice (voice, { { "synth", 0.0f }, { "model", 0.0f }, { "pan", -1.0f }, { "tune", 0.0f },
                       { "attack", 0.0005f }, { "decay", 2.5f }, { "pitchEnv", 0.0f }, { "level", 0.75f },
                       { "cutoff", 18000.0f }, { "filterMode", 0.0f }, { "filterEnv", 0.0f },
                       { "resonance", 0.0f }, { "drive", 1.0f }, { "noiseMix", 0.0f }, { "mute", 0.0f } });
    // Written last, so an override wins over the plain value of the same field. Nothing is settled
    // here; hitFresh or settle does that.
    setVoice (voice, overrides);
}

float VoiceFixture::raw (int voice, const char* field) const
{
    return get (Radir::id (voice, field));
}

std::vector<double> VoiceFixture::leftSum (const Render& render)
{
    return inverseTanh (render.left);
}

std::vector<double> VoiceFixture::rightSum (const Render& render)
{
    return inverseTanh (render.right);
}

std::vector<double> VoiceFixture::amplitudeAfterHit (int voice, int count, float velocity, float gate) const
{
    const double level = raw (voice, "level"), attack = raw (voice, "attack"), decay = raw (voice, "decay");
    // The envelope falls to 1/e after gate · decay seconds: 2.5 s at 48000 Hz is 120000 samples.
    const double factor = std::exp (-1.0 / ((double) gate * decay * sampleRate));

    std::vector<double> result;
    double age = 0.0, envelope = 1.0;
    for (int k = 0; k < count; ++k)
    {
        // Taken before age advances, so the first amplitude is 0. With an attack of 0.0005 s at
        // 48000 Hz the ramp lasts 24 samples, and sample 12 stands at half.
        result.push_back (level * velocity * 0.23 * std::fmin (age / attack, 1.0) * envelope);
        age += 1.0 / sampleRate;
        envelope *= factor;
    }
    return result;
}

std::vector<double> VoiceFixture::filterOutput (const std::vector<double>& voiceOutput,
                                                const std::vector<double>& amplitude, double drive)
{
    std::vector<double> result;
    for (size_t k = 0; k < voiceOutput.size() && k < amplitude.size(); ++k)
        result.push_back (amplitude[k] > 0.0 ? std::atanh (voiceOutput[k] / amplitude[k]) / drive : notKnown);
    return result;
}

std::vector<double> VoiceFixture::onePoleInput (const std::vector<double>& output, float g)
{
    std::vector<double> result (output.size(), notKnown);
    // Solves y[k] = y[k-1] + g · (x[k] - y[k-1]) for x, so g must not be 0. With g = 0.5, outputs
    // 0.2 and 0.5 give 0.2 + 0.3 / 0.5 = 0.8. A NaN output spoils its own index and the next.
    for (size_t k = 1; k < output.size(); ++k)
        result[k] = output[k - 1] + (output[k] - output[k - 1]) / (double) g;
    return result;
}

float VoiceFixture::onePoleCoefficient (double cutoff) const
{
    return (float) (1.0 - std::exp (-juce::MathConstants<double>::twoPi * cutoff / sampleRate));
}

std::vector<float> VoiceFixture::noiseFrom (uint32_t seed, int count)
{
    std::vector<float> result;
    uint32_t x = seed;
    for (int k = 0; k < count; ++k)
    {
        // A xorshift step runs before each value, so the seed itself is not returned: seed 1
        // becomes 270369. A seed of 0 would stay 0 and yield -1 throughout.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        result.push_back ((float) ((double) x / 2147483648.0 - 1.0));
    }
    return result;
}

double sineAmplitude (const std::vector<double>& signal, int first, int count, double increment)
{
    // Normal equations of signal ≈ a · sin + b · cos.
    double ss = 0.0, sc = 0.0, cc = 0.0, ys = 0.0, yc = 0.0;
    for (int k = first; k < first + count; ++k)
    {
        const double angle = juce::MathConstants<double>::twoPi * increment * k;
        const double s = std::sin (angle), c = std::cos (angle), y = signal[(size_t) k];
        ss += s * s;
        sc += s * c;
        cc += c * c;
        ys += y * s;
        yc += y * c;
    }
    // Falls to zero when the sines vanish or the two columns are proportional, so the fit needs at
    // least two samples and an increment strictly between 0 and 0.5.
    const double determinant = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / determinant;
    const double b = (yc * ss - ys * sc) / determinant;
    return std::sqrt (a * a + b * b);
}
