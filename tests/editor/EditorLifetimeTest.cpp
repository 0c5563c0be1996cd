#include "support/EditorFixture.h"

#include <malloc.h>

namespace
{
size_t bytesInUse()
{
    return mallinfo2().uordblks;
}
} // namespace

class EditorLifetime : public EditorFixture
{
};

TEST_F (EditorLifetime, openingAndClosingFiftyTimesLeavesNothingBehind)
{
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();

    // The windows stay off screen: fifty native windows made and destroyed in a burst race the
    // window manager's focus handling, and the real window is opened by the host check.
    const auto openAndCloseFiftyTimes = [this]
    {
        for (int i = 0; i < 50; ++i)
        {
            auto& window = open();
            window.toggleDrumPads();
            window.content.timerCallback();
            (void) window.createComponentSnapshot (window.getLocalBounds());
            close();
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return bytesInUse();
    };

    // Caches settle during the first fifty; what an opening leaves behind grows the heap in every
    // fifty after it. The framework's glyph cache may still take a batch of 32 glyphs (about
    // 120 KB) in one of them, when the page's many sizes and styles of text miss it often.
    const auto first = (long long) openAndCloseFiftyTimes();
    const auto second = (long long) openAndCloseFiftyTimes();
    const auto third = (long long) openAndCloseFiftyTimes();

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    EXPECT_LT (juce::jmin (second - first, third - second), 64 * 1024)
        << first << ", " << second << " and " << third << " bytes in use after each fifty";
    EXPECT_FALSE (radir->padsOpen.load());
    EXPECT_EQ (radir->learnTarget.load(), -1);
}
