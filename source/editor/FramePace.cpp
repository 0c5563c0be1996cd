#include "editor/FramePace.h"

namespace drumsUI
{
FramePace::FramePace (juce::Component& ownerIn, juce::Timer& ownerTimer, int hz, std::function<void()> refreshIn,
                      std::function<void()> frameWorkIn)
    : owner (ownerIn),
      timer (ownerTimer),
      refreshHz (hz),
      periodMs (1000.0 / hz),
      refresh (std::move (refreshIn)),
      frameWork (std::move (frameWorkIn)),
      frames (&owner, [this] { frame(); })
{
    owner.addComponentListener (this);
}

FramePace::~FramePace()
{
    owner.removeComponentListener (this);
}

void FramePace::start()
{
    timer.startTimerHz (refreshHz);
}

void FramePace::frame()
{
    // The attachment stays with a window that the component has left, and still hears its frames.
    if (owner.getPeer() == nullptr)
        return;

    const double now = juce::Time::getMillisecondCounterHiRes();
    const double frameMs = juce::jlimit (0.0, periodMs, now - lastFrameMs);
    lastFrameMs = now;

    if (! timer.isTimerRunning())
        return;
    if (timer.getTimerInterval() != switchOnlyIntervalMs)
        timer.startTimer (switchOnlyIntervalMs);

    frameWork();

    // The frame nearest the refresh's time runs it: half a frame early rather than half late.
    // The next is due a period after this one was, or a period from now after a late one.
    if (now < nextDueMs - frameMs / 2)
        return;
    nextDueMs = juce::jmax (nextDueMs + periodMs, now + periodMs - frameMs / 2);
    refresh();
}

void FramePace::componentParentHierarchyChanged (juce::Component&)
{
    // Off its window the component gets no frames: the timer runs the refresh again.
    if (owner.getPeer() == nullptr && timer.isTimerRunning())
        timer.startTimerHz (refreshHz);
}
} // namespace drumsUI
