#include "editor/EditorContent.h"

#include "Plugin.h"
#include "editor/beats/MusicalPatterns.h"

// "Random": a generated beat replaces every step of every voice, hidden bars included, as one
// undo step; sounds, effects and tempo stay.

namespace
{
/** A step field as the generated pattern sets it, with the processor's cached value for it. */
struct GeneratedField
{
    const char* name;
    Radir::StepValue value;
};

constexpr GeneratedField generatedFields[] = { { "on", Radir::stepOn },       { "vel", Radir::stepVel },
                                               { "gate", Radir::stepGate },   { "pitch", Radir::stepPitch },
                                               { "prob", Radir::stepProb },   { "accent", Radir::stepAccent } };

/** The step's fields in the order of generatedFields: the cell inside the pattern, a plain step
    (velocity 0.8, full gate) beyond it. */
std::array<float, 6> targetOf (const musicalPatterns::Pattern::Cell& cell, bool inside)
{
    return { cell.on ? 1.0f : 0.0f, inside ? cell.velocity : 0.8f, inside ? cell.gate : 1.0f, 0.0f, 1.0f, 0.0f };
}

std::vector<drumsUI::ParameterEdit::Value> changesTo (const Radir& drums, const musicalPatterns::Pattern& pattern)
{
    const int length = pattern.bars * pattern.stepsPerBar;
    std::vector<drumsUI::ParameterEdit::Value> values;
    for (int v = 0; v < numVoices; ++v)
        for (int s = 0; s < maxSteps; ++s)
        {
            const auto target = targetOf (pattern.cells[v][s], s < length);
            for (size_t k = 0; k < target.size(); ++k)
            {
                const auto& field = generatedFields[k];
                const float now = load (drums.stepValues[v][s][field.value]);
                if (now != target[k]) // also when either is not a number
                    values.push_back ({ Radir::stepID (v, s, field.name), now, target[k] });
            }
        }
    return values;
}
} // namespace

void EditorContent::generatePattern()
{
    startWholesalePatternChange();

    const auto shape = geometry();
    const auto pattern = musicalPatterns::generate (toolbar.randomStyle, shape.bars(), shape.stepsPerBar, random.nextInt64());
    auto values = changesTo (drums, pattern);

    bottomBar.followButton.setToggleState (false, juce::dontSendNotification);
    selectedStep = 0;
    patternPage = 0;

    // Every generated bar holds the new phrase, so a later change of the bar count keeps it.
    edit (std::move (values), "Random pattern", (1 << pattern.bars) - 1);

    buildInspector();
    setPage (page);
    resized();
    timerCallback();

    const int bars = pattern.bars;
    setStatus (juce::String (factoryPresets::styles[(size_t) pattern.style].name) + " / " + juce::String (bars)
               + (bars == 1 ? " bar" : " bars") + " generated. Sounds and tempo kept. Undo edit restores your previous beat.");
}
