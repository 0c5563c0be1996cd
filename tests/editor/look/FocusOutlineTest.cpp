/*
 * Drives the editor with synthetic mouse and key input and looks for the focus outline by counting
 * ink-coloured pixels in snapshots of buttons. Pages are opened by mouse first, then focus is
 * moved by the program, by Tab and finally left in place during a click. The steps build on each
 * other, so their order matters.
 */
#include "editor/look/Palette.h"
#include "support/EditorFixture.h"
#include "support/Snapshot.h"

#include <cmath>

namespace
{
std::shared_ptr<const DrumSample> tone()
{
    // 4800 frames at 48000 Hz make a tenth of a second of sine at half of full scale.
    juce::AudioBuffer<float> audio (1, 4800);
    for (int f = 0; f < audio.getNumSamples(); ++f)
        audio.setSample (0, f, 0.5f * std::sin ((float) f * 0.05f));
    juce::String error;
    return DrumSample::create (std::move (audio), 48000.0, "Tone", error);
}

/** Ink pixels down the left edge of a button, where only an outline can draw them. */
int inkOnLeftEdge (juce::Component& button)
{
    // The strip is two pixels wide and leaves out 6 pixels at the top and bottom, so a button 32
    // high gives 2 x 20 pixels to count.
    const auto picture = snapshot (button);
    return countPixels (picture, { 0, 6, 2, button.getHeight() - 12 }, drumsUI::ink, 60);
}

class FocusOutline : public EditorFixture
{
protected:
    void SetUp() override { open (true); }
};
} // namespace

TEST_F (FocusOutline, pagesOpenedWithTheMouseShowNoOutlineUntilTabMovesTheFocus)
{
    radir->installSample (0, tone());
    editor->content.select (0, 0, false);
    // Called by hand so that the content's timer work happens at this point, without running the
    // message loop.
    editor->content.timerCallback();

    struct Step
    {
        const char* opener;
        const char* page;
        const char* button;
    };
    // The sample editor comes last because the Tab check after the loop needs that page open.
    const Step steps[] = {
        { "open-studio", "sound-studio", "studio-modulation" },
        { "open-sample-editor", "sample-editor", "sample-modulation" },
    };

    for (const auto& [opener, pageId, buttonId] : steps)
    {
        input.click (find (opener));
        editor->content.timerCallback();
        auto& page = find (pageId);
        ASSERT_TRUE (page.isShowing()) << pageId;
        auto& modulation = *findById (page, buttonId);

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr) << pageId;
        EXPECT_EQ (inkOnLeftEdge (modulation), 0) << "no outline on " << buttonId;
        // The page may give the focus to something other than a button, and the edge strip is
        // measured only on a visible button.
        if (auto* button = dynamic_cast<juce::Button*> (focused); button != nullptr && button->isShowing())
        {
            EXPECT_EQ (inkOnLeftEdge (*button), 0) << "no outline where the page put the focus: " << focused->getComponentID();
        }
    }

    // Tab is a keyboard move: the component it reaches shows where the keys now go.
    auto& modulation = *findById (find ("sample-editor"), "sample-modulation");
    modulation.grabKeyboardFocus();
    EXPECT_EQ (inkOnLeftEdge (modulation), 0) << "focus given by the program";
    ASSERT_TRUE (input.key (modulation, juce::KeyPress (juce::KeyPress::tabKey)));
    auto* tabbed = dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent());
    ASSERT_NE (tabbed, nullptr);
    ASSERT_NE (tabbed, &modulation);
    EXPECT_GT (inkOnLeftEdge (*tabbed), 8) << tabbed->getComponentID();

    // A mouse press ends keyboard navigation, even on a header button that leaves the focus alone.
    input.click (find ("window-compact"));
    // The focus must still be on the same button, otherwise a missing outline could just mean that
    // the focus had moved.
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), tabbed);
    EXPECT_EQ (inkOnLeftEdge (*tabbed), 0) << tabbed->getComponentID();
}
