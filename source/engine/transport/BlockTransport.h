#pragma once

/** The transport as one audio block sees it: where its clock comes from, where it stands, how
    fast it moves and the shape of the pattern it plays. */
struct BlockTransport
{
    int numSamples = 0;
    int source = 0;           // clockSource: 0 internal, 1 host clock, 2 host sync without a position
    bool running = false;
    bool hostClock = false;
    double hostPosition = 0.0; // quarter notes at the block start, with the host clock
    double tempo = 120.0;
    double beatsPerSample = 0.0;
    double samplesPerStep = 0.0;
    float swing = 0.0f;
    int stepsPerBar = 16;
    int length = 16;
    bool recordArmed = false;
    bool metronome = false;
    bool start = false;        // the transport starts (or restarts) in this block
    bool kitWasReset = false;
    bool transportWasReset = false;

    /** The musical position of sample i of the block. */
    double positionAt (int i, double clockPosition) const noexcept
    {
        return hostClock ? hostPosition + i * beatsPerSample : clockPosition;
    }

    /** The internal clock counts in before step 0 at this position. */
    bool countsInAt (double position) const noexcept
    {
        return ! hostClock && position < -1e-9;
    }

    /** Hits at this position may be recorded: the transport runs and no count-in is under way. */
    bool recordableAt (double position) const noexcept
    {
        return running && ! countsInAt (position);
    }
};
