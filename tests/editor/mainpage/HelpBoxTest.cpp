#include "editor/EditorContent.h"
#include "support/EditorFixture.h"
#include "support/Snapshot.h"

// The guide to a first beat: the whole text readable in a box that fits the window at every size.

class HelpBoxTest : public EditorFixture
{
protected:
    EditorContent& content() { return editor->content; }

    drumsUI::HelpBox& openHelp()
    {
        open (true);
        content().stopTimer();
        input.click (find ("help"));
        auto* box = dynamic_cast<drumsUI::HelpBox*> (juce::Component::getCurrentlyModalComponent());
        if (box == nullptr)
        {
            ADD_FAILURE() << "no guide on show";
            throw std::runtime_error ("no guide");
        }
        return *box;
    }

    /** Pixels of the box's picture in the area tinted like the framework's information icon
        (a translucent cyan over the box's grey): the icon is the only thing on the box so coloured
        outside the scroll bar. */
    static int iconPixels (const juce::Image& picture, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = picture.getPixelAt (x, y);
                count += (int) c.getGreen() - (int) c.getRed() > 40 && (int) c.getBlue() - (int) c.getRed() > 40 ? 1 : 0;
            }
        return count;
    }

    static juce::KeyPress key (int code) { return juce::KeyPress (code); }
};

TEST_F (HelpBoxTest, showsTheWholeGuideInsideTheWindowAtEverySize)
{
    auto& box = openHelp();
    EXPECT_EQ (box.getName(), "Make your first beat");
    EXPECT_EQ (box.guide.getText(), EditorContent::helpText());
    const juce::TextButton* gotIt = nullptr;
    for (auto* child : box.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Got it")
            gotIt = button;
    ASSERT_NE (gotIt, nullptr);

    // Compact, Standard and Large, and the smallest window a host may make.
    const std::pair<int, int> sizes[] = { { 832, 708 }, { 1040, 876 }, { 1248, 1044 }, { Editor::minimumWidth, Editor::minimumHeight } };
    for (const auto& [width, height] : sizes)
    {
        editor->setSize (width, height);
        const auto where = juce::String (width) + " x " + juce::String (height);
        ASSERT_TRUE (box.isVisible()) << where;

        EXPECT_TRUE (content().getLocalBounds().contains (box.getBounds())) << where;
        EXPECT_TRUE (editor->getScreenBounds().contains (box.getScreenBounds())) << where;
        EXPECT_TRUE (box.getLocalBounds().contains (box.guideView.getBounds())) << where;
        EXPECT_TRUE (box.getLocalBounds().contains (gotIt->getBounds())) << where;
        EXPECT_GE (gotIt->getY(), box.guideView.getBottom()) << "the button lies below the guide at " << where;
        EXPECT_LE (box.guide.getWidth(), box.guideView.getMaximumVisibleWidth()) << "lines are whole at " << where;
        EXPECT_GT (box.guideView.getViewHeight(), 20 * box.getLookAndFeel().getAlertWindowMessageFont().getHeight())
            << "a page of reading at " << where;

        // The icon stays in its corner: nothing of it under the title's row or the guide's column.
        const auto picture = snapshot (box);
        const auto column = box.guideView.getBounds().withWidth (box.guideView.getMaximumVisibleWidth());
        EXPECT_GT (iconPixels (picture, { 0, 0, box.guideView.getX(), box.guideView.getY() }), 100) << where;
        EXPECT_EQ (iconPixels (picture, column), 0) << where;
        constexpr int frameworkTitleLeft = 80;
        EXPECT_EQ (iconPixels (picture, { frameworkTitleLeft, 0, box.getWidth() - frameworkTitleLeft, box.guideView.getY() }), 0) << where;
    }
}

TEST_F (HelpBoxTest, theLastParagraphScrollsIntoViewByWheelAndKeys)
{
    auto& box = openHelp();
    auto& view = box.guideView;
    const int end = box.guide.getHeight() - view.getViewHeight();
    ASSERT_GT (end, 0) << "the guide is longer than the box";
    EXPECT_EQ (view.getViewPositionY(), 0) << "it opens at its first paragraph";
    EXPECT_TRUE (view.hasKeyboardFocus (true)) << "keys scroll the guide at once";

    input.wheel (view, 0.0f, -1.0f);
    const int wheeled = view.getViewPositionY();
    EXPECT_GT (wheeled, 0);

    EXPECT_TRUE (input.key (view, key (juce::KeyPress::downKey)));
    EXPECT_GT (view.getViewPositionY(), wheeled);
    EXPECT_TRUE (input.key (view, key (juce::KeyPress::pageDownKey)));
    EXPECT_GT (view.getViewPositionY(), wheeled + view.getViewHeight() / 2);

    // The last paragraph ends the guide: in view once the view reaches the guide's end.
    EXPECT_TRUE (input.key (view, key (juce::KeyPress::endKey)));
    EXPECT_EQ (view.getViewPositionY(), end);
    EXPECT_TRUE (box.guide.getText().endsWith ("Standalone audio and MIDI devices are in the Options menu above the instrument."));

    EXPECT_TRUE (input.key (view, key (juce::KeyPress::homeKey)));
    EXPECT_EQ (view.getViewPositionY(), 0);
    for (int i = 0; i < 200 && view.getViewPositionY() < end; ++i)
        input.wheel (view, 0.0f, -1.0f);
    EXPECT_EQ (view.getViewPositionY(), end) << "the wheel alone reaches the end too";
}

TEST_F (HelpBoxTest, gotItReturnAndEscapeCloseItAndTypingOverItPlaysNothing)
{
    open (true);
    content().stopTimer();
    input.click (find ("keyboard-focus"));
    ASSERT_TRUE (content().keysEnabled);
    const auto played = [this]
    {
        int voices = 0;
        for (auto& trigger : radir->auditionTriggers)
            voices += trigger.exchange (0) != 0 ? 1 : 0;
        return voices;
    };

    const auto closers = { juce::String ("Got it"), juce::String ("Return"), juce::String ("Escape") };
    for (const auto& closer : closers)
    {
        input.click (find ("help"));
        auto* box = dynamic_cast<drumsUI::HelpBox*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (box, nullptr) << closer;

        // Kick 1's key, typed while the guide is on show, stays with the guide.
        input.key (box->guideView, juce::KeyPress ('A', {}, 'a'));
        EXPECT_EQ (played(), 0) << closer;
        EXPECT_TRUE (box->isVisible());

        if (closer == "Got it")
        {
            // Tab goes from the guide to the button and back, not out to the page.
            juce::Component* gotIt = nullptr;
            for (auto* child : box->getChildren())
                if (dynamic_cast<juce::TextButton*> (child) != nullptr)
                    gotIt = child;
            ASSERT_NE (gotIt, nullptr);
            EXPECT_TRUE (input.key (box->guideView, key (juce::KeyPress::tabKey)));
            EXPECT_TRUE (gotIt->hasKeyboardFocus (false));
            input.keyState (*gotIt, false);
            EXPECT_TRUE (input.key (*gotIt, juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
            EXPECT_TRUE (box->guideView.hasKeyboardFocus (false));
            input.click (*gotIt);
        }
        else
        {
            input.key (box->guideView, key (closer == "Return" ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        }
        EXPECT_FALSE (box->isVisible()) << closer;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << closer;
    }

    // With the guide closed, the same key plays the drum again.
    input.key (content(), juce::KeyPress ('A', {}, 'a'));
    EXPECT_EQ (played(), 1);
}

TEST_F (HelpBoxTest, closingTheWindowWithTheGuideOpenLeavesNothingModal)
{
    openHelp();
    close();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // A window opened again opens the guide afresh.
    auto& box = openHelp();
    EXPECT_TRUE (box.isVisible());
    EXPECT_EQ (box.guideView.getViewPositionY(), 0);
}
