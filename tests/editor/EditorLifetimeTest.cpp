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

    // Caches settle during the first fifty; the second fifty must not grow the heap.
    const auto before = openAndCloseFiftyTimes();
    const auto after = openAndCloseFiftyTimes();

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    EXPECT_LT ((long long) after - (long long) before, 64 * 1024) << before << " bytes before, " << after << " after";
    EXPECT_FALSE (radir->padsOpen.load());
    EXPECT_EQ (radir->learnTarget.load(), -1);
}
