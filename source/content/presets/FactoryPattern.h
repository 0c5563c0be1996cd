#pragma once

class Radir;

namespace factoryPresets
{
    /** Replaces the whole pattern with the preset's two bars: steps, bar count, resolution, swing. */
    void writePattern (Radir&, int preset);
}
