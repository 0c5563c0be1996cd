#include "Plugin.h"
#include "editor/Editor.h"

#include <gtest/gtest.h>

namespace
{
juce::Point<int> fit (int w, int h, int roomW, int roomH, float factor = 1.0f)
{
    return Editor::fitToRoom ({ w, h }, { roomW, roomH }, factor);
}
} // namespace

TEST (EditorWindow, fitsTheWantedSizeIntoTheRoomOnScreen)
{
    struct Case { juce::Point<int> wanted, room; float factor; juce::Point<int> expected; const char* what; };

    const Case cases[] = {
        { { 832, 708 }, { 3000, 2000 }, 1.0f, { 832, 708 }, "plenty of room keeps the size" },
        { { 1300, 1086 }, { 3000, 2000 }, 1.0f, { 1300, 1086 }, "no preset grows beyond itself" },
        // A 1280 x 800 user area leaves 1232 x 670; the height limits the ratio to 634 / 1050.
        { { 1300, 1086 }, { 1232, 670 }, 1.0f, { 785, 670 }, "fit screen on a small display" },
        { { 832, 708 }, { 100, 100 }, 1.0f, { 720, 560 }, "a tiny screen still gets the minimum" },
        { { 1920, 1440 }, { 4000, 4000 }, 1.0f, { 1920, 1440 }, "the maximum is kept" },
        { { 1040, 876 }, { 1560, 1314 }, 2.0f, { 769, 657 }, "a scaled window counts in its own pixels" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Editor::fitToRoom (c.wanted, c.room, c.factor), c.expected) << c.what;

    EXPECT_EQ (fit (832, 708, 1232, 670).y, 670);
}

TEST (EditorWindow, opensAtTheStoredOrDefaultSizeAndWritesItsSizeBack)
{
    Radir radir;

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (radir.createEditor());
        const auto expected = static_cast<Editor*> (editor.get())->fitSize ({ 832, 708 });
        EXPECT_EQ (editor->getWidth(), expected.x);
        EXPECT_EQ (editor->getHeight(), expected.y);
        EXPECT_EQ (radir.editorWidth.load(), expected.x);
        EXPECT_EQ (radir.editorHeight.load(), expected.y);

        editor->setSize (1040, 876);
        EXPECT_EQ (radir.editorWidth.load(), 1040);
        EXPECT_EQ (radir.editorHeight.load(), 876);
        EXPECT_FLOAT_EQ (static_cast<Editor*> (editor.get())->getScale(), 1.0f);

        // The corner resizer and the host are held to the window limits.
        auto* constrainer = editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        EXPECT_EQ (constrainer->getMinimumWidth(), 720);
        EXPECT_EQ (constrainer->getMinimumHeight(), 560);
        EXPECT_EQ (constrainer->getMaximumWidth(), 1920);
        EXPECT_EQ (constrainer->getMaximumHeight(), 1440);
    }

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (radir.createEditor());
        const auto expected = static_cast<Editor*> (editor.get())->fitSize ({ 1040, 876 });
        EXPECT_EQ (editor->getWidth(), expected.x);
        EXPECT_EQ (editor->getHeight(), expected.y);
    }

    // A stored size below the limits counts as none.
    radir.editorWidth = 700;
    radir.editorHeight = 900;
    std::unique_ptr<juce::AudioProcessorEditor> editor (radir.createEditor());
    const auto expected = static_cast<Editor*> (editor.get())->fitSize ({ 832, 708 });
    EXPECT_EQ (editor->getWidth(), expected.x);
}
