/*
 * Sets chosen parameters on the source, runs one silent block, saves the state and loads it into a
 * fresh instance, then compares the two parameter lists index by index. Expected values are read
 * back from the source, not taken from the targets, so a plug-in that adjusts a value is not
 * reported for it. The source keeps the changed values afterwards.
 */
#include "StateRoundtripCheck.h"

#include "OfflineRenderer.h"
#include "ParameterAccess.h"

#include <iomanip>

namespace
{
constexpr int parameterStride = 97;
constexpr float tolerance = 1.0e-6f;

// A reopened project never starts playing or recording by itself: the plug-in switches these off
// on every restore, whatever the state says.
const juce::StringArray disarmedOnRestore { "Internal play", "Record arm" };

// Targets spread over the whole range so that neither a default nor a range end can hide a value
// that the state lost. Stepped parameters get a value on their own grid, which the plug-in keeps as is.
float targetValue (const juce::AudioProcessorParameter& parameter, int ordinal)
{
    // Multiples of the golden ratio's fraction scatter the values between 0.1 and 0.9: ordinals 0,
    // 1 and 2 give about 0.1, 0.594 and 0.289.
    const auto spread = 0.1f + 0.8f * std::fmod ((float) ordinal * 0.618034f, 1.0f);
    const auto current = parameter.getValue();
    const auto steps = parameter.getNumSteps();

    if (! parameter.isDiscrete() || steps < 2 || steps >= juce::AudioProcessor::getDefaultNumParameterSteps())
        return std::abs (spread - current) > 0.01f ? spread : 1.0f - spread;

    const auto lastStep = (float) (steps - 1);
    auto step = std::round (spread * lastStep);

    // When the chosen step is the one nearest the current value, a neighbour is taken so that
    // setting it changes something. With 5 steps and a current value of 0, ordinal 0 rounds to
    // step 0, moves to step 1 and returns 0.25.
    if (std::abs (step / lastStep - current) < 0.5f / lastStep)
        step = step > 0.0f ? step - 1.0f : 1.0f;

    return step / lastStep;
}

std::vector<juce::AudioProcessorParameter*> parametersToChange (juce::AudioPluginInstance& instance)
{
    const auto automatable = automatableParameters (instance);
    std::vector<juce::AudioProcessorParameter*> chosen;

    // The stride counts positions in the automatable list: 200 entries give 0, 97 and 194. The
    // disarmed parameters are added wherever they stand, so their reset is tested too.
    for (size_t i = 0; i < automatable.size(); ++i)
        if (i % parameterStride == 0 || disarmedOnRestore.contains (automatable[i]->getName (1024)))
            chosen.push_back (automatable[i]);

    return chosen;
}

void describe (std::ostream& out, const juce::AudioProcessorParameter& parameter)
{
    out << "parameter " << parameter.getParameterIndex() << " (id " << parameterIdOf (parameter) << ", \""
        << parameter.getName (1024) << "\")";
}
} // namespace

bool checkStateRoundtrip (juce::AudioPluginInstance& source, int blockSize, const InstanceFactory& createFreshInstance,
                          std::ostream& out)
{
    const auto changed = parametersToChange (source);
    int ordinal = 0;

    for (auto* parameter : changed)
        parameter->setValueNotifyingHost (targetValue (*parameter, ordinal++));

    // A VST3 processor receives parameter changes along with audio, so a block has to run before
    // the state is read.
    OfflineRenderer (source, blockSize).processSilentBlock();

    juce::MemoryBlock state;
    source.getStateInformation (state);

    auto restored = createFreshInstance();
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto& expected = source.getParameters();
    const auto& actual = restored->getParameters();
    int mismatches = 0;

    if (expected.size() != actual.size())
    {
        out << "state roundtrip: the fresh instance has " << actual.size() << " parameters, the source "
            << expected.size() << '\n';
        return false;
    }

    for (int i = 0; i < expected.size(); ++i)
    {
        const auto want = disarmedOnRestore.contains (expected[i]->getName (1024)) ? 0.0f : expected[i]->getValue();
        const auto got = actual[i]->getValue();

        // The IDs must agree as well, because equal values at one index prove nothing if the
        // parameters are in another order.
        if (std::abs (want - got) <= tolerance && parameterIdOf (*expected[i]) == parameterIdOf (*actual[i]))
            continue;

        ++mismatches;
        out << "state roundtrip mismatch: ";
        describe (out, *expected[i]);
        out << std::setprecision (9) << " saved " << want << ", restored " << got << '\n';
    }

    restored->releaseResources();

    out << "state roundtrip: " << changed.size() << " parameters set, " << expected.size() << " compared\n";
    out << "state roundtrip: " << (mismatches == 0 ? "ok" : "FAILED (" + std::to_string (mismatches) + " mismatches)")
        << '\n';
    return mismatches == 0;
}
