#include "Plugin.h"
#include "processor/ParameterWriter.h"

void Radir::dispatchAction (int target)
{
    const int action = target - (numParameterTargets() + numVoices);
    if (action < 0 || action >= numActions)
        return;

    // In step entry with the transport stopped the actions move the cursor, except stop.
    if (stepEntry.load() && ! playing.load() && moveStepCursor (action, patternSteps()))
        return;

    // The host's transport drives playback; only a step play still makes sense.
    if (clockSource.load() == 1 && action != (int) Action::triggerStep)
        return;

    switch ((Action) action)
    {
        case Action::restart:
            ParameterWriter (parameters).bare ("run", 1.0f);
            transportReset.exchange (true);
            stepCommand.exchange (2);
            break;
        case Action::previousStep:
            stepCommand.exchange (-1);
            break;
        case Action::nextStep:
            stepCommand.exchange (1);
            break;
        case Action::triggerStep:
            triggerStepRequest.exchange (true);
            break;
        case Action::stop:
            ParameterWriter (parameters).bare ("run", 0.0f);
            transportReset.exchange (true);
            break;
    }
}
