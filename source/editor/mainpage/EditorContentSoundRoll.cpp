#include "editor/EditorContent.h"

#include "Plugin.h"
#include "content/dice/SoundDiceEdit.h"
#include "content/dice/SoundDiceSounds.h"

// The sound roll: a worker thread picks and decodes new sounds while the pattern plays on; the
// refresh polls it, turns the dice meanwhile and applies the result as one undo step, unless the
// kit changed since the roll began.

namespace
{
const juce::Identifier diceFaceProperty { "diceFace" };

void showFace (juce::Button& dice, int face)
{
    if ((int) dice.getProperties().getWithDefault (diceFaceProperty, 0) == face)
        return;
    dice.getProperties().set (diceFaceProperty, face);
    dice.repaint();
}

void setRolling (juce::Button& dice, bool rolling)
{
    dice.setEnabled (! rolling);
    dice.setTitle (rolling ? "Rolling drum sounds" : "Roll drum sounds");
}
} // namespace

void EditorContent::rollSounds()
{
    if (rollWorker != nullptr)
        return;

    endStepPaint();
    drums.flushPerformance();

    rollBefore.capture (drums);
    rollGeneration = drums.patternGeneration.load();
    rollWorker = std::make_unique<soundDice::Worker> (rollBefore.samples, random.nextInt64());

    auto& dice = toolbar.diceButton;
    setRolling (dice, true);
    if (rollWorker->startThread (juce::Thread::Priority::low))
    {
        setStatus ("Rolling drum sounds... Your pattern keeps playing.");
        return;
    }

    rollWorker.reset();
    rollBefore = {};
    setRolling (dice, false);
    setStatus ("Could not start the sound roll. Please try again.");
}

void EditorContent::finishSoundRoll()
{
    if (rollWorker == nullptr)
        return;

    auto& dice = toolbar.diceButton;
    if (! rollWorker->done.load (std::memory_order_acquire))
    {
        showFace (dice, (int) (juce::Time::getMillisecondCounter() / 90 % 6) + 1);
        return;
    }

    soundDice::Prepared result (std::move (rollWorker->result));
    auto before = std::move (rollBefore);
    rollBefore = {};
    rollWorker.reset(); // finished: the join returns at once

    setRolling (dice, false);
    showFace (dice, soundDice::diceFace (result.seed));

    // Applied only onto the kit the roll started from: a new kit or pattern, or a sound changed
    // meanwhile, would be overwritten by sounds chosen for something else.
    if (drums.patternGeneration.load() != rollGeneration || soundDice::State().capture (drums) != before)
    {
        setStatus ("Sound roll cancelled because the kit changed. Roll again to use the current kit.");
        return;
    }

    undoManager.beginNewTransaction ("Roll drum sounds");
    auto after = soundDice::makeState (drums, result);
    undoManager.perform (new soundDice::Edit (drums, std::move (before), std::move (after)));

    soundStudio.refresh();
    sampleEditor.refresh();
    voiceFx.refresh();
    buildInspector();
    setPage (page);
    resized();
    setStatus ("New drum sounds rolled. Beat, tempo, mix and FX kept. Undo edit restores your previous sounds.");
}
