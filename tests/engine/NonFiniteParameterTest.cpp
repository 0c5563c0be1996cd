#include "support/EngineFixture.h"

#include <cmath>
#include <limits>

// A host may send any value. The framework's range conversion clamps infinities but passes NaN on,
// and the VST3 wrapper hands the host's value straight to the parameter, as setValueNotifyingHost
// does here. Whatever arrives, the engine reads a finite value (the parameter's default stands in
// for one that is not): it must neither crash nor put out a sample that is not finite.

namespace
{
const float nonFinite[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() };

/** A pattern step's field: "v" + voice + "_s" + step number + field. */
bool isStepField (const juce::String& parameterID)
{
    const auto field = parameterID.fromFirstOccurrenceOf ("_", false, false);
    return field.startsWithChar ('s') && juce::CharacterFunctions::isDigit (field[1]);
}

class NonFiniteParameters : public EngineFixture
{
protected:
    /** Every parameter well away from its default, so that every effect, LFO and switch is engaged,
        except what would silence the kit or hand the clock to the host. */
    void engageEverything()
    {
        for (auto* parameter : radir->learnParameters)
            parameter->setValueNotifyingHost (0.7f);

        for (const char* id : { "sync", "record", "kit_bypass" })
            set (id, 0.0f);
        for (int v = 0; v < numVoices; ++v)
            for (const char* field : { "mute", "solo", "sampleEnabled" })
                set (Radir::id (v, field), 0.0f);
        set ("run", 1.0f);

        for (auto* parameter : radir->learnParameters)
            engaged.push_back (parameter->getValue());
    }

    /** A block in which every voice is struck; true when every sample came out finite. */
    bool finiteBlock()
    {
        for (auto& trigger : radir->auditionTriggers)
            trigger = 1;

        buffer.clear();
        radir->processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;
        return true;
    }

    std::vector<float> engaged;
    juce::AudioBuffer<float> buffer { 2, 64 };
    juce::MidiBuffer midi;
};
} // namespace

TEST_F (NonFiniteParameters, eachParameterOnItsOwnLeavesTheOutputFinite)
{
    engageEverything();
    ASSERT_TRUE (finiteBlock());

    for (const float value : nonFinite)
        for (size_t i = 0; i < radir->learnParameters.size(); ++i)
        {
            auto* parameter = radir->learnParameters[i];
            if (isStepField (parameter->paramID))
                continue;

            parameter->setValueNotifyingHost (value);
            ASSERT_TRUE (finiteBlock()) << parameter->paramID << " at " << value;
            parameter->setValueNotifyingHost (engaged[i]);
        }
}

// Steps are read when they play: all of one field at once, heard as a step request and as the
// running pattern plays them.
TEST_F (NonFiniteParameters, everyStepFieldLeavesTheOutputFinite)
{
    engageEverything();
    const int length = radir->patternSteps();

    for (const float value : nonFinite)
        for (const char* field : stepFieldNames)
        {
            std::vector<size_t> changed;
            for (size_t i = 0; i < radir->learnParameters.size(); ++i)
                if (isStepField (radir->learnParameters[i]->paramID) && radir->learnParameters[i]->paramID.endsWith (field))
                    changed.push_back (i);
            ASSERT_EQ (changed.size(), (size_t) (numVoices * maxSteps)) << field;

            for (const auto i : changed)
                radir->learnParameters[i]->setValueNotifyingHost (value);

            for (const int step : { 0, 1, length - 1 })
            {
                radir->hearStep = step;
                ASSERT_TRUE (finiteBlock()) << field << " at " << value << ", step " << step;
            }
            for (int block = 0; block < 64; ++block)
                ASSERT_TRUE (finiteBlock()) << field << " at " << value << " while playing";

            for (const auto i : changed)
                radir->learnParameters[i]->setValueNotifyingHost (engaged[i]);
        }
}

// prepareToPlay reads the parameters too, and a host may send every value wrong at once.
TEST_F (NonFiniteParameters, allAtOnceAlsoThroughPreparation)
{
    engageEverything();
    for (const float value : nonFinite)
    {
        for (auto* parameter : radir->learnParameters)
            parameter->setValueNotifyingHost (value);

        prepare();
        for (int block = 0; block < 32; ++block)
            ASSERT_TRUE (finiteBlock()) << value;
    }
}
