#pragma once

/** Auditions a sample file through its own voice, decoded on a loader thread. */
class SamplePreview
{
public:
};
