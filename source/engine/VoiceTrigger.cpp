/*
 * Defines the trigger with an empty body: calls change nothing.
 */
#include "Plugin.h"

void Radir::trigger (int, float, float, float)
{
}
