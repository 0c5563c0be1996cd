#pragma once

#include "Plugin.h"
#include "engine/dsp/ChoiceIndex.h"
#include "engine/voices/BlockVoice.h"

#include <cmath>
