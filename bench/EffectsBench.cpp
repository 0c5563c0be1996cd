/*
 * Times the effect processing without the rest of the plugin: twelve voice chains with the kit
 * bus, the bus alone, and one mono chain. FullKit configures chains and bus once in its
 * constructor; renderSample then sends noise through the active chains, sums them and passes the
 * sum to the bus. Effect and noise state carry over between iterations, so the blocks form one
 * continuous signal. Set-up stays outside the timing loops.
 */
#include "engine/effects/EffectSpec.h"
#include "engine/effects/KitEffects.h"
#include "engine/effects/VoiceEffectChain.h"
#include "engine/effects/VoiceEffects.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double rate = 48000.0;
// 10 ms of audio at 48 kHz, so an iteration that takes less than 10 ms runs faster than real time.
constexpr int blockSize = 480;

/** Every base stage audibly on, with a free-running delay. */
VoiceEffects::Values everyStageOn()
{
    auto fx = defaultValues (VoiceEffects::specs);
    fx[VoiceEffects::crushMix] = 0.5f;
    fx[VoiceEffects::chorusMix] = 0.5f;
    fx[VoiceEffects::phaserMix] = 0.5f;
    fx[VoiceEffects::delayMix] = 0.5f;
    fx[VoiceEffects::delaySync] = 0.0f;
    fx[VoiceEffects::delayTime] = 0.3f;
    fx[VoiceEffects::reverbMix] = 0.5f;
    fx[VoiceEffects::compressorMix] = 1.0f;
    return fx;
}

/** The heaviest style of each styled stage. */
ExtendedDrumEffects::Values heaviestStyles()
{
    auto values = defaultValues (ExtendedDrumEffects::specs);
    values[ExtendedDrumEffects::chorusStyle] = 2.0f;
    values[ExtendedDrumEffects::delayStyle] = 2.0f;
    values[ExtendedDrumEffects::reverbStyle] = 2.0f;
    return values;
}

/** Twelve voices' chains and the kit bus, everything on, as the engine runs them. */
struct FullKit
{
    std::array<VoiceEffects, 12> left, right;
    std::array<ExtendedDrumEffects, 12> extended;
    KitEffects bus;
    juce::uint32 noise = 1;
    // How many chains renderSample runs, at most the 12 the arrays hold; 0 leaves only the bus.
    size_t voices;

    explicit FullKit (size_t voiceCount = 12) : voices (voiceCount)
    {
        const auto fx = everyStageOn();
        const auto styles = heaviestStyles();
        for (size_t v = 0; v < 12; ++v)
        {
            chain (v).prepare (rate);
            chain (v).configure (fx, styles, 120.0, true);
        }

        KitEffects::Values kit;
        kit.chain = fx;
        kit.styles = styles;
        kit.lowCutHz = 80.0f;
        kit.highCutHz = 12000.0f;
        kit.saturation = 0.5f;
        kit.drive = 3.0f;
        kit.width = 1.5f;
        kit.tremoloDepth = 0.5f;
        kit.tremoloHz = 5.0f;
        kit.trimDb = -3.0f;
        bus.prepare (rate);
        bus.configure (kit, 120.0, true);
    }

    // Made anew for each call, so whatever must last from prepare through configure to
    // processStereo has to live in left, right and extended, not in the returned object.
    VoiceEffectChain chain (size_t v) noexcept { return { left[v], right[v], extended[v] }; }

    float nextNoise() noexcept
    {
        // Xorshift: the state must start non-zero, because zero would only ever produce zero. From
        // 1 the first result is 270369.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // The factor is about 2 / 2^32, which maps the 32-bit state to roughly -1 to 1: 2^31 gives
        // about 0, and 270369 about -0.99987.
        return (float) noise * 4.656613e-10f - 1.0f;
    }

    void renderSample (float& outLeft, float& outRight) noexcept
    {
        float sumLeft = 0.0f, sumRight = 0.0f;
        for (size_t v = 0; v < voices; ++v)
        {
            // One draw per voice, shared by its two channels; the voices take successive draws, so
            // their signals differ.
            float l = 0.2f * nextNoise(), r = l;
            chain (v).processStereo (l, r);
            sumLeft += l;
            sumRight += r;
        }
        bus.process (sumLeft, sumRight);
        outLeft = sumLeft;
        outRight = sumRight;
    }
};

// Call it after the timing loop, when state.iterations() holds the full count.
void reportPerSample (benchmark::State& state)
{
    const auto samples = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) samples);
    // A rate divides by the measured seconds and kInvert flips the result, which leaves
    // nanoseconds per sample. For example, 1000 iterations are 480000 samples; in 0.48 s that is
    // 1000 ns per sample and a realtime_x of about 20.8.
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}
} // namespace

/** The whole kit: twelve voices' stereo chains with every stage and the heaviest styles, summed
    into the kit bus with everything on. */
static void fullKitEffects (benchmark::State& state)
{
    auto kit = std::make_unique<FullKit>();
    float l = 0.0f, r = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            kit->renderSample (l, r);
        benchmark::DoNotOptimize (l);
        benchmark::DoNotOptimize (r);
    }

    reportPerSample (state);
}
BENCHMARK (fullKitEffects)->Unit (benchmark::kMillisecond);

/** The kit bus alone, everything on. */
static void kitBusOnly (benchmark::State& state)
{
    // With no voices the sums stay at zero, so this is the cost of the bus on silent input.
    auto kit = std::make_unique<FullKit> (0);
    float l = 0.0f, r = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            kit->renderSample (l, r);
        benchmark::DoNotOptimize (l);
    }
    reportPerSample (state);
}
BENCHMARK (kitBusOnly)->Unit (benchmark::kMicrosecond);

/** One synthesised voice running mono through the six classic stages. */
static void monoVoiceChain (benchmark::State& state)
{
    auto chain = std::make_unique<VoiceEffects>();
    chain->prepare (rate);
    chain->configure (everyStageOn(), 120.0, true);
    float x = 0.0f;
    for (auto _ : state)
    {
        // An impulse of 0.5 every 64 samples, at 0, 64 and so on up to 448, makes eight per block
        // with zeros between them.
        for (int i = 0; i < blockSize; ++i)
            x = chain->process ((i & 63) == 0 ? 0.5f : 0.0f);
        benchmark::DoNotOptimize (x);
    }
    reportPerSample (state);
}
BENCHMARK (monoVoiceChain)->Unit (benchmark::kMicrosecond);
