#include "processor/ParameterTreeFlush.h"

#include "processor/ParameterIndex.h"

#include <algorithm>

namespace
{
const juce::Identifier idProperty ("id"), valueProperty ("value");

std::vector<juce::RangedAudioParameter*> rangedParameters (const juce::AudioProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> list;
    for (auto* parameter : processor.getParameters())
        list.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter));
    return list;
}

// The framework's tree state keeps its timer and its listener on the state as private bases; the
// casts below name them, which an explicit cast may do for a base it cannot reach otherwise.
juce::Timer& frameworkTimer (juce::AudioProcessorValueTreeState& tree)
{
    return (juce::Timer&) tree;
}

juce::ValueTree::Listener* frameworkListener (juce::AudioProcessorValueTreeState& tree)
{
    return (juce::ValueTree::Listener*) &tree;
}

} // namespace

ParameterTreeFlush::ParameterTreeFlush (juce::AudioProcessorValueTreeState& treeIn)
    : tree (treeIn), parametersByIndex (rangedParameters (tree.processor)), changed (parametersByIndex.size())
{
    for (auto* parameter : parametersByIndex)
        if (parameter != nullptr)
            parameter->addListener (this);

    frameworkTimer (tree).stopTimer();
}

ParameterTreeFlush::~ParameterTreeFlush()
{
    for (auto* parameter : parametersByIndex)
        if (parameter != nullptr)
            parameter->removeListener (this);
}

void ParameterTreeFlush::parameterValueChanged (int parameterIndex, float)
{
    changed.raise ((std::size_t) parameterIndex);
}

void ParameterTreeFlush::flushChanged()
{
    changed.takeEach ([this] (std::size_t index) { write (index); });
}

void ParameterTreeFlush::write (std::size_t parameterIndex)
{
    auto* parameter = parametersByIndex[parameterIndex];
    if (parameter == nullptr)
        return;

    // A child that no longer hangs in the state means the framework has taken a new state's over.
    if (children.empty() || (children[parameterIndex].isValid() && children[parameterIndex].getParent() != tree.state))
        connectChildren();

    auto& child = children[parameterIndex];
    if (! child.isValid())
        return;

    // The flag is raised before the framework's own listener learns the value, so the value is
    // read from the parameter, the first to know it; the framework reads the same from it.
    const float value = parameter->convertFrom0to1 (parameter->getValue());
    if (const auto* stored = child.getPropertyPointer (valueProperty); stored != nullptr && (float) *stored == value)
        return;

    // Past the framework's own listener on the state, which would set the parameter back to the
    // value read here and so undo a change that the audio thread made meanwhile. The framework's
    // own flush keeps that listener quiet in the same way.
    child.setPropertyExcludingListener (frameworkListener (tree), valueProperty, value, nullptr);
}

void ParameterTreeFlush::connectChildren()
{
    children.assign (parametersByIndex.size(), {});
    std::vector<juce::RangedAudioParameter*> known;
    for (auto* parameter : parametersByIndex)
        if (parameter != nullptr)
            known.push_back (parameter);
    const ParameterIndex index (known);

    for (const auto& child : tree.state)
    {
        const auto* id = child.getPropertyPointer (idProperty);
        if (id == nullptr || ! id->isString())
            continue;
        const auto& text = id->toString();
        if (const auto* parameter = index.find ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }))
            if (const auto at = (size_t) parameter->getParameterIndex(); at < children.size())
                children[at] = child;
    }
}
