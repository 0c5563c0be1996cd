#include "support/EditorFixture.h"
#include "support/EngineFixture.h"
#include "support/ParameterProbe.h"
#include "support/TransportReference.h"

/** What the grid writes is what the sequencer plays: strokes painted on a real window, then the
    processor rendering blocks as a host would. */
class PaintedPatternPlayback : public EditorFixture
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 441;
    static constexpr int numSamples = 48000 + 100; // one bar at 240 BPM and the first step of the next pass

    void SetUp() override
    {
        soloShortVoice (*radir, 0);
        for (int s = 0; s < 16; ++s)
            probe.set (Radir::stepID (0, s, "gate"), 0.05f);
        for (int s : { 0, 8 })
            probe.set (Radir::stepID (0, s, "on"), 1.0f);
        probe.set ("bpm", 240.0f);
        open (true);
    }

    /** The onsets of one pass from the first step, the transport started afresh. */
    std::vector<int> playOnePass()
    {
        radir->setRateAndBufferSizeDetails (rate, blockSize);
        radir->prepareToPlay (rate, blockSize);
        probe.set ("run", 1.0f);
        auto onsets = renderBlocks (*radir, numSamples, blockSize).onsets();
        probe.set ("run", 0.0f);
        return onsets;
    }

    std::vector<int> expectedOnsets (const std::vector<int>& steps) const
    {
        using namespace transportReference;
        return hitOnsets (stepStarts (0.0, 240.0 / (rate * 60.0), 16, probe ("swing"), numSamples), steps, 16);
    }

    drumsUI::StepButton& cell (int column) { return editor->content.grid.cells[0][column]; }

    ParameterProbe probe { radir->parameters };
};

TEST_F (PaintedPatternPlayback, theSequencerPlaysAPaintedStrokeAtItsStepsAndTheOldPatternAfterUndo)
{
    ASSERT_EQ (playOnePass(), expectedOnsets ({ 0, 8 }));

    // Painted from right to left in one fast movement, and a second cell on its own.
    input.wait();
    input.press (cell (13));
    input.dragTo (cell (10), cell (10).getLocalBounds().toFloat().getCentre());
    input.release (cell (10));
    input.click (cell (3));

    const auto painted = expectedOnsets ({ 0, 3, 8, 10, 11, 12, 13 });
    ASSERT_EQ (painted.size(), 8u);
    EXPECT_EQ (playOnePass(), painted);

    input.click (find ("undo"));
    EXPECT_EQ (playOnePass(), expectedOnsets ({ 0, 8, 10, 11, 12, 13 }));
    input.click (find ("undo"));
    EXPECT_EQ (playOnePass(), expectedOnsets ({ 0, 8 }));
    input.click (find ("redo"));
    EXPECT_EQ (playOnePass(), expectedOnsets ({ 0, 8, 10, 11, 12, 13 }));
}
