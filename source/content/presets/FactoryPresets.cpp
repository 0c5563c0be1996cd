/*
 * Supplies the fixed data behind the factory presets and the label shown for each of them. A flat
 * preset index splits into a table row (index / 3) and a variant (index % 3). The same split is
 * used by Radir::loadFactoryPreset for kit, tempo and kit name, and by applyStyleSounds for the
 * style's sound. Reordering rows or titles therefore changes what an existing index loads.
 */
#include "content/presets/FactoryPresets.h"

namespace factoryPresets
{
// Row order must match StyleIndex, because applyStyleSounds compares index / 3 with those enum
// values. Preset 19, for example, gives row 6 (experimental) and variant 1, "Glass Organism". The
// fields are filled by position: kit, bpm and swing, then the kick, snare, hat and percussion
// templates. The kit number stays within 1 to 4, since loadSoundKit writes no family values for 0
// and plays anything higher as 4.
const std::array<Style, numStyles> styles { {
    { "Trap", { "Sub District", "Glass Hats", "Dark Voltage" }, 1, 140, 0.0f,
      "x.....x...x..x..", "........x.......", "x.x.x.x.x.x.x.xx", ".......x.......x",
      "Long sub kicks, half-time snares and rolling hats." },
    { "Drill", { "Night Shift", "Hollow Steel", "Concrete Sub" }, 1, 142, 0.06f,
      "x......x..x...x.", "........x.......", "x.xx..x.x..xx.x.", "..x.......x.....",
      "Sparse low-end patterns, rim-like accents and restless hats." },
    { "Drum & bass", { "Chrome Roller", "Neon Stepper", "Pressure System" }, 2, 174, 0.0f,
      "x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", ".......x......x.",
      "Tight kicks, layered snares and rapid moving percussion." },
    { "Jungle", { "Tape Break", "Razor Chops", "Warehouse Ghosts" }, 3, 166, 0.12f,
      "x.....x...x.....", "....x..x....x.x.", "x.xx.xx.x.xx.xx.", "...x......x....x",
      "Busy break-inspired rhythms with ghost notes and digital grit." },
    { "Synth-pop", { "Midnight Neon", "VHS Heartbeat", "Electric Skyline" }, 3, 112, 0.0f,
      "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "......x.......x.",
      "Punchy digital drums, bright claps and spacious toms." },
    { "Ambient", { "Distant Signals", "Soft Satellites", "Frozen Orbit" }, 4, 72, 0.04f,
      "x...............", "............x...", "..x.......x.....", ".....x.........x",
      "Soft attacks, long decays and slowly moving tonal percussion." },
    { "Experimental", { "Broken Circuit", "Glass Organism", "Unstable Matter" }, 4, 127, 0.17f,
      "x....x...x...x..", "...x......x.....", ".x..x..x.x...x..", "..x...x....x...x",
      "Asymmetric rhythms, wavetable motion and unusual tuning." },
    { "Industrial", { "Foundry Floor", "Machine Room", "Iron Collapse" }, 4, 132, 0.0f,
      "x...x...x...x...", "....x.......x...", "x.xx.x.xx.xx.x.x", "..x...x...x...x.",
      "Metallic transients, hard saturation and mechanical pulses." },
    { "Hard rock", { "Arena Impact", "Heavy Room", "Concrete Anthem" }, 3, 108, 0.0f,
      "x..x....x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............xx",
      "Synthesized heavy kicks, wide snares and tom fills; not acoustic samples." },
    { "Distorted", { "Burnt Speakers", "Crushed Asphalt", "Redline Ritual" }, 2, 150, 0.03f,
      "x..xx...x..xx...", "....x.......x...", "xxxxxxxxxxxxxxxx", "...x...x...x...x",
      "Aggressive clipping, reduced bit depth and dense percussion." },
    { "Hip-hop", { "Dusty Corner", "Pocket Knock", "Late Night Loop" }, 3, 88, 0.25f,
      "x.....x...x..x..", "....x.......x...", "x.x.x.x.x.x.x.x.", ".......x.......x",
      "Laid-back swing, short snares and warm dusty textures." },
    { "House", { "Classic Jack", "Deep Velvet", "Disco Pulse" }, 2, 124, 0.12f,
      "x...x...x...x...", "....x.......x...", "..x...x...x...x.", "...x...x...x...x",
      "Four-on-the-floor kicks, offbeat hats and warm claps." },
    { "Techno", { "Basement Drive", "Minimal Current", "Acid Furnace" }, 2, 134, 0.0f,
      "x...x...x...x...", "....x.......x...", "..x...x...x...x.", ".x...xx..x...xx.",
      "Steady kicks with resonant percussion and evolving movement." },
    { "Electro", { "Robot Bounce", "Laser Funk", "Orbital Bass" }, 1, 128, 0.04f,
      "x.....x...x..x..", "....x.......x...", "x.x.x.xx..x.x.xx", "...x......x....x",
      "Syncopated analog-style drums with synthetic zaps and claps." },
    { "Breakbeat", { "City Break", "Rusty Shuffle", "Night Runner" }, 2, 130, 0.08f,
      "x.....x.x..x....", "....x.......x...", "x.xx.x.xx.xx.x.x", ".......x......x.",
      "Broken kick patterns, crisp backbeats and shuffled percussion." },
    { "Downtempo", { "Warm Static", "Slow Motion", "Deep Haze" }, 4, 82, 0.18f,
      "x.......x..x....", "....x.......x...", "x...x.x.x...x.x.", "......x.......x.",
      "Rounded low end, subdued hats and spacious textures." },
} };

// Index 47 gives row 15 and title 2, "Downtempo / Deep Haze"; index -5 is clamped to 0 and gives
// "Trap / Sub District".
juce::String title (int index)
{
    // The clamp comes before the split, so that neither the row nor the title can be read out of
    // bounds. loadFactoryPreset treats a bad index differently: it returns without loading
    // anything.
    const int preset = juce::jlimit (0, numPresets - 1, index);
    const auto& style = styles[(size_t) (preset / numVariants)];
    // The juce::String at the front makes each + a string concatenation; two plain char pointers
    // could not be added.
    return juce::String (style.name) + " / " + style.titles[preset % numVariants];
}
} // namespace factoryPresets
