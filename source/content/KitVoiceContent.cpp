#include "content/KitVoiceContent.h"

// The wavetable and sample children arrive with the sample and wavetable types.
KitVoiceContent KitVoiceContent::fromKit (const juce::ValueTree&)
{
    return {};
}

void KitVoiceContent::appendTo (juce::ValueTree&) const {}

juce::ValueTree KitVoiceContent::tableTree (int, const zevividoz::CustomTable&)
{
    return {};
}

std::shared_ptr<const zevividoz::CustomTable> KitVoiceContent::tableFromTree (const juce::ValueTree&)
{
    return {};
}
