/*
 * Copies the first count names of a plain list into a StringArray, in order.
 */
#include "processor/ParameterVocabulary.h"

juce::StringArray toStringArray (const char* const* items, int count)
{
    juce::StringArray result;
    result.ensureStorageAllocated (count);
    for (int i = 0; i < count; ++i)
        result.add (items[i]);
    return result;
}
