/*
 * Drives a whole plugin object through its parameters and checks that the sound of the voice
 * effects and the kit bus follows from them. Values go in through set, reach the effects when
 * effectChains().prepare or configureEffects runs, and show in the per-sample process calls, so
 * each test sets first, then prepares or configures, then processes. The same path is also run
 * under a guard that counts allocations, frees and locks.
 */
#include "Plugin.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
struct EffectsConfiguration : ::testing::Test
{
    std::unique_ptr<Radir> radir = std::make_unique<Radir>();

    void set (const juce::String& parameterID, float plain)
    {
        // The host call takes a value from 0 to 1, so the plain value is converted through the
        // parameter's own range. An unknown ID fails here and returns from this function alone;
        // the test that called it carries on.
        auto* parameter = radir->parameters.getParameter (parameterID);
        ASSERT_NE (parameter, nullptr) << parameterID;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Every stage of a voice on, with the given styles. */
    void everythingOn (const juce::String& prefix, int chorusStyle, int delayStyle, int reverbStyle)
    {
        for (const char* mix : { "fxCrush", "fxChorus", "fxPhaser", "fxDelay", "fxReverb", "fxCompressor" })
            set (prefix + mix, 0.5f);
        set (prefix + "fxChorusStyle", (float) chorusStyle);
        set (prefix + "fxDelayStyle", (float) delayStyle);
        set (prefix + "fxReverbStyle", (float) reverbStyle);
        set (prefix + "fxReverbFreeze", 1.0f);
        set (prefix + "fxDelayPingPong", 1.0f);
    }

    /** Voices in sample mode run stereo whatever their styles. */
    void setSampleMode (int voice, bool on) { radir->sampleVoices().controls (voice)[Radir::sampleEnabled] = on ? 1.0f : 0.0f; }

    /** One block of the engine's effect work: configure, then every voice and the bus per sample;
        the odd voices play samples, silent voices are skipped as the voice render skips them. */
    void renderBlock (int length, juce::uint32& noise)
    {
        // New values are taken once a block, before the first sample, and the samples after it
        // ramp towards them.
        radir->configureEffects (load (radir->bpmValue), false);
        for (int i = 0; i < length; ++i)
        {
            float sumLeft = 0.0f, sumRight = 0.0f;
            for (int v = 0; v < numVoices; ++v)
            {
                // An xorshift step, drawn before the idle check so that the sequence doesn't
                // depend on which voices are skipped. A state of 0 would stay 0 for good; the
                // caller starts at 1.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const bool sampled = v % 2 == 1;
                setSampleMode (v, sampled);
                // An even voice is skipped once the check with false says idle; an odd voice,
                // which plays a stereo sample, must pass both checks.
                if (radir->voiceEffectsIdle (v, false) && (! sampled || radir->voiceEffectsIdle (v, true)))
                {
                    radir->feedIdleVoiceEffects (v);
                    continue;
                }
                // The 32-bit noise maps to about -0.5 to 0.49. A sampled voice gets the opposite
                // sign on the right, so its two sides never carry the same signal unless it is 0.
                float left = (float) noise * 2.3e-10f - 0.5f, right = sampled ? -left : left;
                radir->processVoiceEffects (v, left, right);
                sumLeft += left;
                sumRight += right;
            }
            // The bus runs once per sample, after every voice has been added, even when all of
            // them were skipped and the sums are 0.
            radir->processKitEffects (sumLeft, sumRight);
        }
    }
};
} // namespace

// Gives voices 3 and 5 and the bus different settings and leaves voice 4 at its defaults, so a
// value that reached the wrong place would show.
TEST_F (EffectsConfiguration, eachVoiceAndTheBusGetTheirOwnParameters)
{
    set (Radir::id (3, "fxDelay"), 0.5f);            // synced eighth at the default 120 bpm
    set (Radir::id (5, "fxReverbStyle"), 1.0f);
    set ("kit_trim", -6.0f);
    set ("kit_fxDelayStyle", 2.0f);
    radir->effectChains().prepare (48000.0, load (radir->bpmValue));

    // A synthesised voice hands over one value (left = right); a sampled voice a stereo pair.
    const auto echoAt = [this] (int voice, bool sampled)
    {
        setSampleMode (voice, sampled);
        float echo[2] {};
        // An eighth at 120 bpm lasts 0.25 s, which is 12,000 samples at 48 kHz. The loop therefore
        // ends on the very sample where the echo of the impulse at n = 0 arrives, and echo keeps
        // that last output.
        for (int n = 0; n <= 12000; ++n)
        {
            float left = n == 0 ? 1.0f : 0.0f, right = n == 0 ? (sampled ? -1.0f : 1.0f) : 0.0f;
            radir->processVoiceEffects (voice, left, right);
            echo[0] = left;
            echo[1] = right;
        }
        return std::make_pair (echo[0], echo[1]);
    };
    EXPECT_EQ (echoAt (3, false), std::make_pair (0.5f, 0.5f));
    // The earlier run of voice 3 took 12,001 samples, so a repeat of its echo at sample 24,000
    // would fall on n = 11,999 here, one before the sample that is read.
    EXPECT_EQ (echoAt (3, true), std::make_pair (0.5f, -0.5f)) << "both chains of the voice";
    EXPECT_EQ (echoAt (4, false), std::make_pair (0.0f, 0.0f));

    // Only the reverb style of voice 5 was set, not its mix: a style alone makes the extended
    // effects active.
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ (radir->extendedEffectsOf (v).isActive(), v == 5) << v;
    EXPECT_TRUE (radir->kitEffectBus().extended.isActive());

    float left = 0.5f, right = -0.25f;
    radir->processKitEffects (left, right);
    // -6 dB is a gain of about 0.501, so 0.5 comes out near 0.2506 and -0.25 near -0.1253.
    EXPECT_FLOAT_EQ (left, 0.5f * std::pow (10.0f, -6.0f / 20.0f));
    EXPECT_FLOAT_EQ (right, -0.25f * std::pow (10.0f, -6.0f / 20.0f));

    // A block later the new values ramp in: the bypass fades the bus out over 10 ms.
    set ("kit_bypass", 1.0f);
    radir->configureEffects (120.0, false);
    for (int n = 0; n < 480; ++n)
    {
        left = 0.5f;
        right = 0.5f;
        radir->processKitEffects (left, right);
    }
    // 480 samples are the whole 10 ms fade at 48 kHz. The last one must equal the input exactly,
    // with no trace of the trim left.
    EXPECT_EQ (left, 0.5f);
}

TEST_F (EffectsConfiguration, theAudioThreadNeverAllocatesFreesOrLocks)
{
    // Each voice gets styles 0, 1 and 2 on its three styled stages in a different turn: voice 0
    // has 0, 1, 2 and voice 1 has 1, 2, 0. Every style of every stage is thus running at once.
    for (int v = 0; v < numVoices; ++v)
        everythingOn ("v" + juce::String (v) + "_", v % 3, (v + 1) % 3, (v + 2) % 3);
    everythingOn ("kit_", 2, 2, 2);
    for (const auto& [parameterID, value] : { std::make_pair ("kit_saturation", 0.5f), std::make_pair ("kit_highpass", 80.0f),
                                              std::make_pair ("kit_lowpass", 9000.0f), std::make_pair ("kit_width", 1.6f),
                                              std::make_pair ("kit_tremolo", 0.5f), std::make_pair ("kit_trim", -3.0f) })
        set (parameterID, value);
    // Preparing stays outside the guarded scope; only the block work below has to do without
    // allocations and locks.
    radir->effectChains().prepare (48000.0, load (radir->bpmValue));

    juce::uint32 noise = 1;
    {
        RealtimeGuard guard;
        for (int block = 0; block < 20; ++block)
            renderBlock (256, noise);
        EXPECT_TRUE (guard.clean()) << guard.allocations() << " allocations, " << guard.frees() << " frees, "
                                    << guard.locks() << " locks";
    }

    // Styles changing and stages going off clear state on the audio thread, and so does a reset.
    for (int v = 0; v < numVoices; ++v)
    {
        set (Radir::id (v, "fxChorusStyle"), (float) ((v + 1) % 3));
        set (Radir::id (v, "fxReverbStyle"), 0.0f);
        set (Radir::id (v, "fxDelay"), 0.0f);
        set (Radir::id (v, "fxReverb"), 0.0f);
    }
    // Delay and reverb were switched off for all voices above; with these four, voice 10 has all
    // six mixes at 0 and can become idle.
    for (const char* mix : { "fxCrush", "fxChorus", "fxPhaser", "fxCompressor" })
        set (Radir::id (10, mix), 0.0f);
    set ("kit_bypass", 1.0f);
    {
        RealtimeGuard guard;
        for (int block = 0; block < 20; ++block)
            renderBlock (256, noise);
        // Twenty blocks of 256 are 5,120 samples, about 107 ms, by which time the mixes must have
        // finished ramping down.
        EXPECT_TRUE (radir->voiceEffectsIdle (10, false)) << "a voice whose mixes all reached 0";
        radir->effectChains().reset();
        renderBlock (256, noise);
        EXPECT_TRUE (guard.clean()) << guard.allocations() << " allocations, " << guard.frees() << " frees, "
                                    << guard.locks() << " locks";
    }
}

// Renders the same input through the engine's bus and through a bus filled by hand from the
// parameters' names. A parameter wired to the wrong value changes only one of them, and the
// outputs differ.
TEST_F (EffectsConfiguration, everyKitBusParameterReachesTheValueItNames)
{
    const auto plain = [this] (const juce::String& parameterID)
    { return radir->parameters.getRawParameterValue (parameterID)->load(); };

    // The bus's values as the kit's parameters name them.
    const auto namedValues = [&]
    {
        KitEffects::Values values;
        // Row r of the values belongs to row r of the specs, so the ID and the index must come
        // from the same r.
        for (size_t r = 0; r < values.chain.size(); ++r)
            values.chain[r] = plain (Radir::kitID (VoiceEffects::specs[r].id));
        for (size_t r = 0; r < values.styles.size(); ++r)
            values.styles[r] = plain (Radir::kitID (ExtendedDrumEffects::specs[r].id));
        values.lowCutHz = plain ("kit_highpass");
        values.highCutHz = plain ("kit_lowpass");
        values.saturation = plain ("kit_saturation");
        values.drive = plain ("kit_drive");
        values.width = plain ("kit_width");
        values.tremoloDepth = plain ("kit_tremolo");
        values.tremoloHz = plain ("kit_tremoloRate");
        values.trimDb = plain ("kit_trim");
        values.bypass = isOn (plain ("kit_bypass"));
        return values;
    };

    // A stereo signal with different channels, so that width shows too.
    const auto render = [] (KitEffects& bus)
    {
        std::vector<float> out;
        // The seed is fixed, so two renders get the same input and can differ only through the
        // bus.
        juce::uint32 noise = 7;
        for (int n = 0; n < 9600; ++n)
        {
            noise = noise * 1664525u + 1013904223u;
            float left = (float) (noise >> 8) * 1.0e-7f - 0.8f, right = n % 2 == 0 ? left : 0.3f;
            bus.process (left, right);
            out.push_back (left);
            out.push_back (right);
        }
        return out;
    };
    const auto renderNamed = [&]
    {
        auto bus = std::make_unique<KitEffects>();
        bus->prepare (48000.0);
        // The last argument applies the values at once; with a ramp the start of the output would
        // depend on what the bus held before.
        bus->configure (namedValues(), 120.0, true);
        return render (*bus);
    };
    // Each parameter set on top of others that let it act; it must change the sound from theirs.
    struct Case
    {
        const char* parameterID;
        float value;
        std::vector<std::pair<const char*, float>> alongside;
    };
    // Some parameters are silent alone. The rate needs a tremolo to speed up, and the bypass needs
    // a trim to take away, since bypassing a neutral bus changes nothing.
    const Case cases[] = {
        { "kit_highpass", 400.0f, {} },
        { "kit_lowpass", 900.0f, {} },
        { "kit_saturation", 0.7f, {} },
        { "kit_drive", 7.0f, { { "kit_saturation", 0.7f } } },
        { "kit_width", 1.8f, {} },
        { "kit_tremolo", 0.8f, {} },
        { "kit_tremoloRate", 11.0f, { { "kit_tremolo", 0.8f } } },
        { "kit_trim", -9.0f, {} },
        { "kit_bypass", 1.0f, { { "kit_trim", -9.0f } } },
        { "kit_fxCrush", 0.6f, {} },
        { "kit_fxChorusStyle", 2.0f, { { "kit_fxChorus", 0.6f } } },
    };

    for (const auto& c : cases)
    {
        // A fresh plugin for each case, so that no earlier case's values stay set.
        radir = std::make_unique<Radir>();
        for (const auto& [parameterID, value] : c.alongside)
            set (parameterID, value);
        const auto without = renderNamed();
        set (c.parameterID, c.value);
        radir->effectChains().prepare (48000.0, 120.0);

        const auto expected = renderNamed();
        EXPECT_NE (expected, without) << c.parameterID << " leaves the sound alone, so the case shows nothing";
        EXPECT_EQ (render (radir->effectChains().kitBus()), expected) << c.parameterID;
    }
}
