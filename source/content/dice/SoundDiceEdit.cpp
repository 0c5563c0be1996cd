/*
 * Wraps two complete kit states as an undoable action, so performing and undoing are the same
 * apply call on different states.
 */
#include "content/dice/SoundDiceEdit.h"

#include <set>

namespace soundDice
{
Edit::Edit (Radir& processor, State beforeRoll, State afterRoll)
    : drums (processor), before (std::move (beforeRoll)), after (std::move (afterRoll))
{
}

bool Edit::perform()
{
    after.apply (drums);
    return true;
}

bool Edit::undo()
{
    before.apply (drums);
    return true;
}

int Edit::getSizeInUnits()
{
    // Raw pointers collapse shared audio: three toms playing one sample, or a voice whose sample
    // the roll left unchanged, count once.
    std::set<const DrumSample*> distinct;
    for (const auto* state : { &before, &after })
        for (const auto& sample : state->samples)
            if (sample != nullptr)
                distinct.insert (sample.get());

    juce::int64 bytes = 0;
    for (const auto* sample : distinct)
        bytes += (juce::int64) sample->channels() * sample->frames() * (juce::int64) sizeof (float);

    return (int) (bytes / 256) + 348;
}
} // namespace soundDice
