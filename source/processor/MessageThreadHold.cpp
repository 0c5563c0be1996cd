#include "processor/MessageThreadHold.h"

void MessageThreadHold::take()
{
    if (lock.has_value() || mayTouchTrees())
        return;

    // The mandatory enter waits for as long as the message thread is busy, but gives up at once
    // when the loop has stopped and can take no message; the framework's own lock object would
    // spin for ever then.
    lock.emplace();
    lock->enter();
}

void MessageThreadHold::release() noexcept
{
    if (lock.has_value())
        lock->exit();

    lock.reset();
}

bool MessageThreadHold::mayTouchTrees() noexcept
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager();
}
