/*
 * Keeps tallies in parallel vectors indexed by the host's parameter index, filled by the listener
 * callbacks and read through parameter IDs. A begin raises the parameter's open count, a write is
 * filed as gestured or bare by that count, and the end that brings it back to zero closes the
 * gesture. The tallies start at construction and are not reset, so a fresh log is needed to look
 * at one action alone.
 */
#include "support/WriteLog.h"

#include <gtest/gtest.h>

WriteLog::WriteLog (juce::AudioProcessor& p)
    : processor (p)
{
    const auto count = (size_t) processor.getParameters().size();
    openGestures.assign (count, 0);
    gesturedWrites.assign (count, 0);
    bareWrites.assign (count, 0);
    gestureBegins.assign (count, 0);
    gestureEnds.assign (count, 0);
    writesInGesture.assign (count, 0);
    gesturesWithWrites.assign (count, 0);

    // Parameters without an ID are still counted by index, but cannot be looked up by name.
    for (auto* parameter : processor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            indices[withID->paramID] = parameter->getParameterIndex();

    // Registered last: a callback that came before the vectors were sized would be dropped by the
    // range check.
    processor.addListener (this);
}

WriteLog::~WriteLog()
{
    processor.removeListener (this);
}

void WriteLog::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    // The vectors made in the constructor share one size, so this check covers them all.
    if (! juce::isPositiveAndBelow (index, (int) openGestures.size()))
        return;

    const auto i = (size_t) index;
    order.push_back (index);
    if (openGestures[i] > 0)
    {
        // gesturedWrites is the running total, while writesInGesture holds only the writes since
        // the last gesture closed.
        ++gesturedWrites[i];
        ++writesInGesture[i];
    }
    else
        ++bareWrites[i];
}

void WriteLog::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (juce::isPositiveAndBelow (index, (int) openGestures.size()))
    {
        ++openGestures[(size_t) index];
        ++gestureBegins[(size_t) index];
    }
}

void WriteLog::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (juce::isPositiveAndBelow (index, (int) openGestures.size()))
    {
        const auto i = (size_t) index;
        --openGestures[i];
        ++gestureEnds[i];
        // Overlapping gestures on one parameter count as one: begin, begin, write, end, end gives
        // two begins, two ends and one written gesture. The tally is cleared so that a later empty
        // gesture is not taken for a written one.
        if (openGestures[i] == 0 && writesInGesture[i] > 0)
        {
            ++gesturesWithWrites[i];
            writesInGesture[i] = 0;
        }
    }
}

int WriteLog::indexOf (const juce::String& parameterID) const
{
    const auto found = indices.find (parameterID);
    if (found != indices.end())
        return found->second;
    // An unknown ID fails the running test without stopping it; countOf turns the -1 into a count
    // of 0.
    ADD_FAILURE() << "no parameter " << parameterID;
    return -1;
}

int WriteLog::countOf (const std::vector<int>& counts, const juce::String& parameterID) const
{
    const auto index = indexOf (parameterID);
    return index < 0 ? 0 : counts[(size_t) index];
}

int WriteLog::gestured (const juce::String& parameterID) const
{
    return countOf (gesturedWrites, parameterID);
}

int WriteLog::bare (const juce::String& parameterID) const
{
    return countOf (bareWrites, parameterID);
}

int WriteLog::begins (const juce::String& parameterID) const
{
    return countOf (gestureBegins, parameterID);
}

int WriteLog::ends (const juce::String& parameterID) const
{
    return countOf (gestureEnds, parameterID);
}

int WriteLog::writtenGestures (const juce::String& parameterID) const
{
    return countOf (gesturesWithWrites, parameterID);
}

bool WriteLog::oneGesture (const juce::String& parameterID) const
{
    // Comparing begins with ends, not with 1, lets empty gestures pass: three begins, three ends
    // and one written gesture still give true.
    return writtenGestures (parameterID) == 1 && bare (parameterID) == 0 && begins (parameterID) == ends (parameterID);
}

juce::StringArray WriteLog::written() const
{
    juce::StringArray ids;
    for (auto* parameter : processor.getParameters())
    {
        const auto index = (size_t) parameter->getParameterIndex();
        // Walking the parameters instead of the log lists each ID once, however often it was
        // written.
        if (gesturedWrites[index] + bareWrites[index] > 0)
            if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                ids.add (withID->paramID);
    }
    return ids;
}

juce::StringArray WriteLog::writeOrder() const
{
    const auto& all = processor.getParameters();
    juce::StringArray ids;
    // Repeats are kept: writes to A, B and A give three entries.
    for (auto index : order)
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (all[index]))
            ids.add (withID->paramID);
    return ids;
}

bool WriteLog::gesturesClosed() const
{
    for (auto open : openGestures)
        if (open != 0)
            return false;
    return true;
}
