/*
 * Describes the effect rack as data and paints the fixed part of each card. A card ties its
 * captions, units and tooltips to rows of the engine's parameter table, so the code that builds
 * the knobs can loop over the entries. The painter draws only background and text; the knobs and
 * buttons are separate components placed on top.
 */
#include "panels/EffectCard.h"

#include "editor/look/Palette.h"
#include "engine/effects/VoiceEffects.h"

namespace drumsUI
{
namespace
{
constexpr const char* bypassHint = "Mix at 0% bypasses this effect";
} // namespace

// The number after the hint is the styled effect's index, 0 chorus, 1 delay and 2 reverb, the same
// numbers the details view uses for its tabs. A wrong number would open another effect's controls.
// Only the Mix knobs of Delay and Reverb carry a second tooltip; for the others kitTooltip stays
// null, so a reader must test it before use. The array has external linkage because the header
// declares it extern.
const std::array<EffectCard, 6> effectCards { {
    { "Crush", "Mix up; lower Bits / Rate for crunch", -1,
      { { { "Mix", VoiceEffects::crushMix, Unit::percent,
            "Blend crushed audio. For obvious crunch try 100% Mix, 6 Bits and 2 kHz Sample rate." },
          { "Bits", VoiceEffects::crushBits, Unit::decimal,
            "Lower means more distortion: 4-6 bits is coarse; 16 bits is nearly clean. Raise Mix to hear it." },
          { "Sample rate", VoiceEffects::crushRate, Unit::frequency,
            "Lower means more crunch: try 2 kHz. The maximum preserves detail. Raise Mix to hear it." } } } },
    { "Chorus", bypassHint, 0,
      { { { "Mix", VoiceEffects::chorusMix, Unit::percent, "Blend a gently detuned echo." },
          { "Rate", VoiceEffects::chorusRate, Unit::frequency, "Chorus movement speed." },
          { "Depth", VoiceEffects::chorusDepth, Unit::percent, "Amount of pitch movement." } } } },
    { "Phaser", bypassHint, -1,
      { { { "Mix", VoiceEffects::phaserMix, Unit::percent, "Blend a moving four-stage phase filter." },
          { "Rate", VoiceEffects::phaserRate, Unit::frequency, "Phaser movement speed." },
          { "Depth", VoiceEffects::phaserDepth, Unit::percent, "Range of the phaser sweep." } } } },
    { "Delay", bypassHint, 1,
      { { { "Mix", VoiceEffects::delayMix, Unit::percent, "Echo amount for this drum only.",
            "Echo amount for the full stereo kit." },
          { "Time", VoiceEffects::delayTime, Unit::time, "Delay time when Tempo sync is off." },
          { "Feedback", VoiceEffects::delayFeedback, Unit::percent, "How much the echo repeats." } } } },
    { "Reverb", bypassHint, 2,
      { { { "Mix", VoiceEffects::reverbMix, Unit::percent, "Room sound for this drum only.",
            "Room sound for the full stereo kit." },
          { "Room", VoiceEffects::reverbRoom, Unit::percent, "Reverb size and decay." },
          { "Damping", VoiceEffects::reverbDamping, Unit::percent, "Soften the reverb's high frequencies." } } } },
    { "Compressor", bypassHint, -1,
      { { { "Mix", VoiceEffects::compressorMix, Unit::percent, "Blend the compressed signal for parallel compression." },
          { "Threshold", VoiceEffects::compressorThreshold, Unit::decibels, "Level where compression begins." },
          { "Ratio", VoiceEffects::compressorRatio, Unit::ratio, "Compression strength." } } } },
} };

void paintEffectCard (juce::Graphics& g, juce::Rectangle<int> area, const EffectCard& card)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth();

    g.setColour (panel);
    g.fillRoundedRectangle (area.toFloat(), 9.0f);

    g.setColour (ink);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    // A styled card gives up more width here for its picker and button: at 300 wide the name gets
    // 100, against 268 on a plain card. Text that does not fit ends in an ellipsis.
    g.drawText (card.name, juce::Rectangle<int> (x + 16, y + 13, w - (card.styled() ? 200 : 32), 26),
                juce::Justification::centredLeft, true);

    g.setColour (muted);
    g.setFont (juce::Font (12.0f));
    // The hint sits lower and gives up less: 190 of 300 on a styled card.
    g.drawText (card.hint, juce::Rectangle<int> (x + 16, y + 42, w - (card.styled() ? 110 : 32), 20),
                juce::Justification::centredLeft, true);
}
} // namespace drumsUI
