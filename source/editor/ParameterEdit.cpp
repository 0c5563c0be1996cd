/*
 * Runs a batch of parameter changes forwards or backwards through one routine, apply, which
 * perform and undo call with opposite flags. The known-bars property is written after the
 * parameters. Its old value, or its absence, is captured at construction, so the action must be
 * built before that property changes.
 */
#include "editor/ParameterEdit.h"

#include "Plugin.h"
#include "processor/ParameterWriter.h"

namespace drumsUI
{
const juce::Identifier patternKnownBars { "patternKnownBars" };

ParameterEdit::ParameterEdit (Radir& radir, std::vector<Value> changes, int mask)
    : drums (radir),
      values (std::move (changes)),
      knownBars (mask),
      previousKnownBars (radir.parameters.state.getProperty (patternKnownBars)),
      hadKnownBars (radir.parameters.state.hasProperty (patternKnownBars))
{
}

ParameterEdit::~ParameterEdit() = default;

bool ParameterEdit::perform()
{
    apply (false);
    return true;
}

bool ParameterEdit::undo()
{
    apply (true);
    return true;
}

int ParameterEdit::getSizeInUnits()
{
    return (int) values.size();
}

void ParameterEdit::apply (bool undoing)
{
    if (parameters.empty())
        for (const auto& value : values)
            parameters.push_back (drums.parameters.getParameter (value.id));

    // Null lookups stay in the list, so parameters[i] still belongs to values[i].
    for (size_t i = 0; i < values.size(); ++i)
        if (auto* parameter = parameters[i])
            ParameterWriter::gestured (*parameter, undoing ? values[i].before : values[i].after);

    if (knownBars < 0)
        return;

    // The null undo manager keeps these writes out of any undo history; this action restores them
    // itself.
    auto state = drums.parameters.state;
    if (! undoing)
        state.setProperty (patternKnownBars, knownBars, nullptr);
    else if (hadKnownBars)
        state.setProperty (patternKnownBars, previousKnownBars, nullptr);
    else
        state.removeProperty (patternKnownBars, nullptr);

    drums.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}
} // namespace drumsUI
