#pragma once

#include "support/ParameterProbe.h"

/** Switches off every step of every voice that is on, leaving the other step fields as they are. */
void switchOffEveryStep (const ParameterProbe&);
