/*
 * Holds the kick rhythms from which the generator draws one per pattern, to be repeated in each of
 * its bars. Rows are indexed by style number, so their order must match the factory styles.
 */
#include "editor/beats/MusicalPatterns.h"

namespace musicalPatterns
{
// Strings are read by index with no length check, so each needs a character for every sixteenth.
// The first one hits sixteenths 0, 6, 10 and 13, which become positions 0, 12, 20 and 26 in 32nds.
// Every template starts with a hit, so each generated bar opens with a kick.
const char* const kicks[factoryPresets::numStyles][4] = {
    { "x.....x...x..x..", "x......x..x...x.", "x....x.....x..x.", "x..x......x....x" }, // Trap
    { "x......x..x...x.", "x....x.....x...x", "x..x......x..x..", "x......x.....x.." }, // Drill
    { "x.........x.....", "x.....x...x.....", "x........xx.....", "x..x......x...x." }, // Drum & bass
    { "x.....x...x.....", "x..x......x..x..", "x.....x.x..x....", "x.......x.x..x.." }, // Jungle
    { "x.......x.x.....", "x...x...x...x...", "x.....x.x.......", "x..x....x.x....." }, // Synth-pop
    { "x...............", "x.........x.....", "x.......x.......", "x.............x." }, // Ambient
    { "x....x...x...x..", "x..x...x..x.....", "x.....x....x..x.", "x...x......x...x" }, // Experimental
    { "x...x...x...x...", "x..xx...x..xx...", "x...x.x.x...x.x.", "x.x.....x.x....." }, // Industrial
    { "x..x....x.x.....", "x.......x.x..x..", "x.x.....x..x....", "x...x...x.x....." }, // Hard rock
    { "x..xx...x..xx...", "x...x...x...x...", "x.x.x...x.x.x...", "x.....xxx...x..." }, // Distorted
    { "x.....x...x..x..", "x..x......x.....", "x.......x..x....", "x.....x.x....x.." }, // Hip-hop
    { "x...x...x...x...", "x...x...x...x...", "x...x...x...x.x.", "x...x...x.x.x..." }, // House
    { "x...x...x...x...", "x...x...x...x...", "x...x...x...x.x.", "x...x.x.x...x..." }, // Techno
    { "x.....x...x..x..", "x..x......x..x..", "x.....x.x.....x.", "x.......x..x...x" }, // Electro
    { "x.....x.x..x....", "x..x....x.x.....", "x.....x...x..x..", "x.......x..x..x." }, // Breakbeat
    { "x.......x..x....", "x.....x...x.....", "x.......x....x..", "x..x......x....." }, // Downtempo
};
} // namespace musicalPatterns
