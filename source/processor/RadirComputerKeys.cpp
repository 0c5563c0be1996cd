/*
 * Turns a typed character into a parameter toggle, a voice hit or an action through keyMap, or
 * stores a new mapping while learning. Returns true when the key was used.
 */
#include "Plugin.h"

bool Radir::handleKey (int character, int keyLearnTarget)
{
    // Both cases share the capital's entry, so a (97) becomes A (65).
    if (character >= 'a' && character <= 'z')
        character += 'A' - 'a';
    if (character < 33 || character > 126)
        return false;

    auto& entry = keyMap[(size_t) character];
    if (keyLearnTarget >= 0)
    {
        entry.exchange (keyLearnTarget);
        learnedTarget.exchange (keyLearnTarget);
        return true;
    }

    const int target = entry.load();
    if (target < 0)
        return false;

    const int parameterCount = numParameterTargets();
    if (target < parameterCount)
        toggleParameterTarget (target);
    else if (target < parameterCount + numVoices)
        auditionTriggers[(size_t) (target - parameterCount)].exchange (1);
    else
        dispatchAction (target);
    return true;
}
