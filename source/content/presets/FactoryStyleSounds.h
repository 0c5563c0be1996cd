#pragma once

class ParameterWriter;

namespace factoryPresets
{
    /** The sound settings that give a factory preset its style, written over the shared voice basics. */
    void applyStyleSounds (const ParameterWriter&, int preset);
}
