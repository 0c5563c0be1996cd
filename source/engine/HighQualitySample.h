#pragma once

/** A voice's sample region, filtered and halved in rate level by level, for fast playback. */
class HighQualitySample
{
public:
};
