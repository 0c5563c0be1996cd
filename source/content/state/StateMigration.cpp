#include "content/state/StateMigration.h"

#include "content/formats/StoredNumber.h"
#include "processor/ParameterIndex.h"
#include "processor/ParameterWriter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>

namespace stateMigration
{
namespace
{
const juce::Identifier paramType ("PARAM"), idProperty ("id"), valueProperty ("value"), versionProperty ("formatVersion");

/** First index of each generation of the parameter list, by the last version that lacked it. */
constexpr int firstIndexAfter[currentFormatVersion] = {
    887,   // 0: "bars" and everything after the 16-step kits of voices 0..7
    887,   // 1
    12457, // 2: voices 8 and 9
    15800, // 3: voice 10
    17403, // 4: the solo switches
    17422, // 5: "auditionEdits"
    17423, // 6: the LFOs
    17577, // 7: voice 11
    19171, // 8: "humanize"
    19174, // 9: the sample fields and everything after them
    19174, // 10
    19174, // 11
};
} // namespace

int formatVersionOf (const juce::ValueTree& kit)
{
    return storedNumber::clamped (kit.getProperty (versionProperty), 0, currentFormatVersion, 0);
}

int firstUnknownParameter (int formatVersion) noexcept
{
    if (formatVersion >= currentFormatVersion)
        return -1;
    return firstIndexAfter[juce::jmax (0, formatVersion)];
}

namespace
{
/** A kit written by this version names every parameter once and in their order, so nothing is
    missing; checking that is one comparison per child instead of a set of twenty thousand IDs. */
bool namesEveryParameterInOrder (const juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters)
{
    // Samples and tables may come between them: a kit with samples of its own lists them too.
    size_t index = 0;
    for (const auto& child : kit)
    {
        if (! child.hasType (paramType))
            continue;

        const auto* id = child.getPropertyPointer (idProperty);
        if (index == parameters.size() || id == nullptr || ! id->isString() || id->toString() != parameters[index++]->paramID)
            return false;
    }
    return index == parameters.size();
}

/** Appends a "PARAM" child for every parameter the kit does not name, with valueFor (index) as its value. */
template <typename ValueFor>
void appendMissingParameters (juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters,
                              ValueFor&& valueFor)
{
    if (namesEveryParameterInOrder (kit, parameters))
        return;

    std::unordered_set<juce::String> named;
    named.reserve ((size_t) kit.getNumChildren());
    for (const auto& child : kit)
        if (child.hasType (paramType))
            named.insert (child.getProperty (idProperty).toString());

    for (size_t index = 0; index < parameters.size(); ++index)
    {
        const auto* parameter = parameters[index];
        if (named.count (parameter->paramID) != 0)
            continue;

        juce::ValueTree param (paramType);
        param.setProperty (idProperty, parameter->paramID, nullptr);
        param.setProperty (valueProperty, valueFor (index), nullptr);
        kit.appendChild (param, nullptr);
    }
}
} // namespace

namespace
{
/** Where each parameter's value comes from, by ID; most IDs name the parameter at their own
    position, as a kit of ours lists them in order, and the others are looked up. */
class AppliedValues
{
public:
    explicit AppliedValues (const std::vector<juce::RangedAudioParameter*>& parametersIn, int formatVersion)
        : parameters (parametersIn), values (parametersIn.size(), std::numeric_limits<float>::quiet_NaN())
    {
        const int firstUnknown = firstUnknownParameter (formatVersion);
        if (firstUnknown >= 0)
            for (size_t i = (size_t) firstUnknown; i < parameters.size(); ++i)
                values[i] = ParameterWriter::plainDefault (*parameters[i]);
    }

    void set (size_t position, std::string_view id, double value)
    {
        if (! std::isfinite (value) || ! std::isfinite ((float) value))
            return;

        if (position < parameters.size() && names (*parameters[position], id))
        {
            values[position] = (float) value;
            return;
        }

        if (index == nullptr)
            index = std::make_unique<ParameterIndex> (parameters);
        if (const auto* parameter = index->find (id))
        {
            const auto at = (size_t) parameter->getParameterIndex();
            if (at < parameters.size() && parameters[at] == parameter)
                values[at] = (float) value;
        }
    }

    void setFromChildren (const juce::ValueTree& kit)
    {
        size_t position = 0;
        for (const auto& child : kit)
        {
            const auto here = position++;
            const auto* id = child.getPropertyPointer (idProperty);
            double value = 0.0;
            if (child.hasType (paramType) && id != nullptr && id->isString()
                && storedNumber::finite (child.getProperty (valueProperty), value))
            {
                const auto& text = id->toString();
                set (here, { text.toRawUTF8(), text.getNumBytesAsUTF8() }, value);
            }
        }
    }

    std::vector<float> take() { return std::move (values); }

private:
    static bool names (const juce::RangedAudioParameter& parameter, std::string_view id) noexcept
    {
        const auto* own = parameter.paramID.toRawUTF8();
        return std::strncmp (own, id.data(), id.size()) == 0 && own[id.size()] == 0;
    }

    const std::vector<juce::RangedAudioParameter*>& parameters;
    std::vector<float> values;
    std::unique_ptr<ParameterIndex> index;
};
} // namespace

std::vector<float> appliedValues (const juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters)
{
    AppliedValues applied (parameters, formatVersionOf (kit));
    applied.setFromChildren (kit);
    return applied.take();
}

std::vector<float> appliedValues (const juce::ValueTree& kit, const SafeStateXml::RootParameters& readFromText,
                                  const std::vector<juce::RangedAudioParameter*>& parameters)
{
    AppliedValues applied (parameters, formatVersionOf (kit));
    applied.setFromChildren (kit);
    for (size_t i = 0; i < readFromText.size(); ++i)
        applied.set (i, readFromText[i].id, readFromText[i].value);
    return applied.take();
}

void defaultMissingParameters (juce::ValueTree& kit, const std::vector<juce::RangedAudioParameter*>& parameters)
{
    appendMissingParameters (kit, parameters, [&] (size_t index) { return ParameterWriter::plainDefault (*parameters[index]); });
}
} // namespace stateMigration
