#pragma once

/** The kit-wide effect bus on the summed stereo output. */
class KitEffects
{
public:
};
