/*
 * Checks how the editor window chooses its size, scales its page and remembers that size. The
 * first test feeds a table to the static calculation Editor::fitToArea, and the others drive a
 * window opened through the fixture. A resize sets the scale, the page's transform and the header
 * layout, and is stored in the processor's editorWidth and editorHeight, from which the next
 * window opens. Tests that need a stored size therefore put it there before calling open(), since
 * resizing a window overwrites both fields.
 */
#include "support/EditorFixture.h"

#include <optional>

namespace
{
using Point = juce::Point<int>;
using Area = juce::Rectangle<int>;

struct SizeCase
{
    Point wanted;
    Area userArea;
    // Without a corner the screen height is cut by 130 pixels, so 1080 leaves 950 and 800 leaves
    // 670. With one, the room runs from that corner to the screen's edge less 48: 1080 - 200 - 48
    // = 832.
    std::optional<Point> windowTopLeft;
    // The screen is divided by this factor before the comparison: at 2.0 a height of 1080 is worth
    // only 540, already under the minimum of 560.
    float transformFactor;
    // The minimum of 720 x 560 wins over the screen, so this can be larger than userArea, as in
    // the 640 x 480 row.
    Point expected;
    const char* what;
};
} // namespace

// The 36-pixel header keeps its height, so only the rest shrinks in proportion. On the 1280 x 800
// screen 670 - 36 = 634 pixels remain for a page that wants 1086 - 36 = 1050, and the width
// becomes 1300 * 634 / 1050 = 784.95, rounded to 785. Scaling the full 1086 instead would give a
// different width.
TEST (EditorWindowSize, shrinksTheWantedSizeUniformlyIntoTheScreen)
{
    const SizeCase cases[] = {
        { { 832, 708 }, { 0, 0, 1920, 1080 }, {}, 1.0f, { 832, 708 }, "Compact fits a full HD screen" },
        { { 1040, 876 }, { 0, 0, 1920, 1080 }, {}, 1.0f, { 1040, 876 }, "Standard fits a full HD screen" },
        // 950 - 36 = 914 pixels of content height: r = 914 / 1008 and 914 / 1050.
        { { 1248, 1044 }, { 0, 0, 1920, 1080 }, {}, 1.0f, { 1132, 950 }, "Large is limited by the height" },
        { { 1300, 1086 }, { 0, 0, 1920, 1080 }, {}, 1.0f, { 1132, 950 }, "Fit screen below a host title bar" },
        { { 1300, 1086 }, { 0, 0, 1280, 800 }, {}, 1.0f, { 785, 670 }, "Fit screen on a 1280 x 800 screen" },
        { { 1300, 1086 }, { 0, 0, 1920, 1080 }, Point { 100, 200 }, 1.0f, { 986, 832 }, "a window on screen keeps its corner in view" },
        { { 832, 708 }, { 0, 0, 640, 480 }, {}, 1.0f, { 720, 560 }, "a tiny screen still gets the minimum" },
        { { 1040, 876 }, { 0, 0, 1920, 1080 }, {}, 2.0f, { 720, 560 }, "a window scaled by the host counts in its own pixels" },
        { { 1920, 1440 }, { 0, 0, 3840, 2160 }, {}, 1.0f, { 1920, 1440 }, "the largest size on a large screen" },
        { { 832, 708 }, { 1920, 0, 1920, 1200 }, Point { 2000, 40 }, 1.0f, { 832, 708 }, "a second screen counts from its own corner" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Editor::fitToArea (c.wanted, c.userArea, c.windowTopLeft, c.transformFactor), c.expected) << c.what;
}

class EditorWindow : public EditorFixture
{
};

TEST_F (EditorWindow, scalesTheMainPageAndLaysOutTheHeaderForEachSize)
{
    struct Case
    {
        Point size;
        float scale;
        const char* label;
        // Left empty where a row checks only the scale and the header, which skips the bounds
        // check.
        std::optional<Point> contentSize;
        // The two flags have separate limits, which the rows meet from both sides: the size
        // presets show from a width of 832 (831 does not), the zoom label from 960 (959 does not).
        bool wideHeader, labelShown;
    };

    const Case cases[] = {
        { { 1040, 876 }, 1.0f, "100%  /  Drag corner to resize", Point { 1040, 840 }, true, true },
        { { 832, 708 }, 0.8f, "80%  /  Drag corner to resize", Point { 1040, 840 }, true, false },
        { { 831, 708 }, 831.0f / 1040.0f, "80%  /  Drag corner to resize", {}, false, false },
        { { 959, 876 }, 959.0f / 1040.0f, "92%  /  Drag corner to resize", {}, true, false },
        { { 960, 876 }, 960.0f / 1040.0f, "92%  /  Drag corner to resize", {}, true, true },
        { { 1300, 876 }, 1.0f, "100%  /  Drag corner to resize", Point { 1300, 840 }, true, true },
        { { 1300, 1086 }, 1.25f, "125%  /  Drag corner to resize", Point { 1040, 840 }, true, true },
        { { 720, 560 }, 524.0f / 840.0f, "62%  /  Drag corner to resize", Point { 1154, 840 }, false, false },
        { { 1920, 1440 }, 1404.0f / 840.0f, "167%  /  Drag corner to resize", Point { 1148, 840 }, true, true },
    };

    // One window goes through all the rows, so each row also proves that nothing of the previous
    // layout sticks. The checks after the loop depend on the last row being 1920 x 1440.
    auto& window = open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size.toString());
        window.setSize (c.size.x, c.size.y);

        EXPECT_FLOAT_EQ (window.getScale(), c.scale);
        EXPECT_EQ (window.zoomLabel.getText(), c.label);
        if (c.contentSize.has_value())
        {
            EXPECT_EQ (window.content.getBounds(), Area (0, 0, c.contentSize->x, c.contentSize->y));
        }
        // The shift comes after the scaling, so the page starts exactly 36 pixels down at every
        // zoom. The other way round, the offset would be scaled too and the page would overlap the
        // header or leave a gap.
        EXPECT_EQ (window.content.getTransform(), juce::AffineTransform::scale (c.scale).translated (0.0f, 36.0f));
        EXPECT_EQ (radir->editorWidth.load(), c.size.x);
        EXPECT_EQ (radir->editorHeight.load(), c.size.y);

        EXPECT_EQ (window.compactButton.isVisible(), c.wideHeader);
        EXPECT_EQ (window.standardButton.isVisible(), c.wideHeader);
        EXPECT_EQ (window.largeButton.isVisible(), c.wideHeader);
        EXPECT_EQ (window.zoomLabel.isVisible(), c.labelShown);
        if (c.wideHeader)
        {
            EXPECT_EQ (window.compactButton.getBounds(), Area (12, 6, 82, 24));
            EXPECT_EQ (window.fitButton.getBounds(), Area (274, 6, 94, 24));
            EXPECT_EQ (window.padsButton.getBounds(), Area (704, 6, 104, 24));
            // The label takes what is left after x = 816 less a 12-pixel margin: 132 pixels at a
            // width of 960, 212 at 1040.
            EXPECT_EQ (window.zoomLabel.getBounds(), Area (816, 6, c.size.x - 828, 24));
        }
        else
        {
            // Without the presets the row closes up from the left with gaps of 8 pixels, 12 + 104
            // + 8 = 124 for the second button, and ends at 538, inside the minimum width of 720.
            EXPECT_EQ (window.padsButton.getBounds(), Area (12, 6, 104, 24));
            EXPECT_EQ (window.loadEmptyButton.getBounds(), Area (124, 6, 86, 24));
            EXPECT_EQ (window.dragMidiButton.getBounds(), Area (218, 6, 116, 24));
            EXPECT_EQ (window.midiOnlyButton.getBounds(), Area (342, 6, 94, 24));
            EXPECT_EQ (window.fitButton.getBounds(), Area (444, 6, 94, 24));
        }
    }

    // A height at the header's own leaves the scale and the stored size alone.
    window.setSize (1040, 36);
    // At 36 pixels no page height remains and the formula would give a scale of 0, so the values
    // of the last row must survive.
    EXPECT_FLOAT_EQ (window.getScale(), 1404.0f / 840.0f);
    EXPECT_EQ (radir->editorHeight.load(), 1440);
}

TEST_F (EditorWindow, headerButtonsCarryTheirIdsTooltipsAndLeaveTheFocusAlone)
{
    auto& window = open();
    const char* ids[] = { "open-drum-pads", "window-compact", "window-standard", "window-large", "window-fit",
                          "init-patch", "drag-midi", "midi-only" };
    for (const auto* id : ids)
    {
        auto& button = find<juce::TextButton> (id);
        EXPECT_EQ (button.getTitle(), button.getButtonText()) << id;
        EXPECT_TRUE (button.getTooltip().isNotEmpty()) << id;
        EXPECT_FALSE (button.getWantsKeyboardFocus()) << id;
        // The buttons belong to the window and not to the page, so the page's transform does not
        // scale them.
        EXPECT_EQ (button.getParentComponent(), &window) << id;
    }
    EXPECT_EQ (find<juce::TextButton> ("window-compact").getTooltip(), "Use an 80% interface. All panels and controls remain visible.");
    EXPECT_EQ (find ("editor-content").getParentComponent(), &window);
    EXPECT_EQ (window.getName(), "ZURE DRUMS resizable editor");
    EXPECT_TRUE (window.getWantsKeyboardFocus());
    EXPECT_EQ (&window.getLookAndFeel(), &window.look);

    auto* constrainer = window.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The rectangle only bundles four numbers for one comparison: minimum width and height, then
    // maximum width and height.
    EXPECT_EQ (Area (constrainer->getMinimumWidth(), constrainer->getMinimumHeight(), constrainer->getMaximumWidth(),
                     constrainer->getMaximumHeight()),
               Area (720, 560, 1920, 1440));
}

TEST_F (EditorWindow, opensAtTheStoredSizeOrCompactAndTheSizePresetsFitTheScreen)
{
    const auto openedAt = [this] (int storedWidth, int storedHeight)
    {
        radir->editorWidth = storedWidth;
        radir->editorHeight = storedHeight;
        auto& window = open();
        // The bottom right corner equals the size only while the window sits at the origin. The
        // preset loop below subtracts the position for that reason.
        return std::pair { window.getBounds().getBottomRight(), window.fitSize ({ storedWidth, storedHeight }) };
    };

    EXPECT_EQ (openedAt (0, 0).first, open().fitSize ({ 832, 708 })) << "first opening";
    // One side under 720 x 560 discards the pair: 700 x 900 opens as Compact, and the valid 900 is
    // not kept.
    EXPECT_EQ (openedAt (700, 900).first, open().fitSize ({ 832, 708 })) << "width below the limit";
    EXPECT_EQ (openedAt (900, 500).first, open().fitSize ({ 832, 708 })) << "height below the limit";
    const auto stored = openedAt (1000, 800);
    EXPECT_EQ (stored.first, stored.second) << "a stored size";

    auto& window = open (true);
    const std::pair<const char*, Point> presets[] = {
        { "window-standard", { 1040, 876 } }, { "window-large", { 1248, 1044 } },
        { "window-fit", { 1300, 1086 } }, { "window-compact", { 832, 708 } } };
    for (const auto& [id, size] : presets)
    {
        input.click (find (id));
        // Expected sizes go through fitSize as well, so the test holds on a test display too small
        // for the larger presets.
        EXPECT_EQ (window.getBounds().getBottomRight() - window.getPosition(), window.fitSize (size)) << id;
    }
}

TEST_F (EditorWindow, theSizeTravelsWithTheHostStateInThePluginAndTheStandalone)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (wrapper));
        // Set before the processor is replaced, so that both processors of this round are created
        // under the wrapper type, and put back at the end of each round.
        const juce::ScopedValueSetter<juce::AudioProcessor::WrapperType> asWrapper (
            juce::PluginHostType::jucePlugInClientCurrentWrapperType, wrapper);

        replaceProcessor();
        open().setSize (1100, 900);
        close();
        juce::MemoryBlock state;
        radir->getStateInformation (state);

        // A fresh processor takes the state, so 1100 x 900 can only have come from the saved block
        // and not from fields left over by the first window.
        replaceProcessor().setStateInformation (state.getData(), (int) state.getSize());
        // Read before open(), which may fit the window to the screen and store the smaller size.
        EXPECT_EQ (radir->editorWidth.load(), 1100);
        EXPECT_EQ (radir->editorHeight.load(), 900);
        auto& reopened = open();
        EXPECT_EQ (reopened.getBounds().getBottomRight(), reopened.fitSize ({ 1100, 900 }));
    }
}
