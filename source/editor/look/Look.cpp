/*
 * Colours the framework's widgets from the palette and paints the buttons and rotary sliders
 * itself. For a text button the framework calls drawButtonBackground first and drawButtonText
 * second, so the caption, lane header or icon lands on a finished body. What varies from button to
 * button is read at each paint from its toggle state, component ID and properties, and nothing
 * about a button is kept here. Changing a property therefore shows only after the button is
 * repainted.
 */
#include "editor/look/Look.h"

#include "editor/look/FocusOutline.h"
#include "editor/look/LookIcons.h"
#include "editor/look/Palette.h"
#include "editor/look/RoundedOutline.h"

namespace drumsUI
{
namespace
{
/** A bold caption's font, with a pixel between its letters. The bold letters stand less than a
    pixel apart at 80 and 100 %, and the framework draws light text on a dark ground stronger than
    it covers, so the pixels between two letters light as much as the letters: "it" or "sc" read
    as one mark. A caption that no longer fits its box is narrowed as before. */
juce::Font boldCaption (float height)
{
    constexpr float letterSpacing = 1.0f;
    juce::Font font (height, juce::Font::bold);
    // The kerning factor is a proportion of the font height, so dividing by the height gives the
    // same one pixel at any size: at height 12 the factor is 1/12, and 12 x 1/12 = 1.
    font.setExtraKerningFactor (letterSpacing / height);
    return font;
}

/** A lane header: the drum's name on the left, a cap with its computer keys on the right. */
void drawLaneHeader (juce::Graphics& g, juce::TextButton& button)
{
    // The keys and their enabled flag come from properties; a missing flag counts as disabled,
    // which only dims the cap and leaves the name at full strength.
    const auto& properties = button.getProperties();
    const auto keys = properties["drumKeys"].toString();
    const bool keysEnabled = (bool) properties.getWithDefault ("drumKeysEnabled", false);
    const auto colour = button.getToggleState() ? background : ink;
    const int w = button.getWidth(), h = button.getHeight();

    g.setColour (colour);
    g.setFont (boldCaption (12.0f));
    // The name starts at 7 and ends at w - 27, two pixels short of the cap at w - 25. It stays on
    // one line and may be squeezed to 80 % of its width before it is cut short. Changing the cap's
    // width or position means changing the 34 here too.
    g.drawFittedText (button.getButtonText(), { 7, 0, w - 34, h }, juce::Justification::centredLeft, 1, 0.8f);

    const juce::Rectangle<int> cap (w - 25, (h - 17) / 2, 21, 17);
    g.setColour (colour.withAlpha (keysEnabled ? 0.2f : 0.08f));
    g.fillRoundedRectangle (cap.toFloat(), 3.0f);

    // The cap has room for one key only: "A" shows as "A", "AB" as "A+", and no keys as a
    // placeholder mark. That mark is not ASCII, so it has to go through CharPointer_UTF8 to be
    // read correctly.
    const auto capText = keys.isEmpty() ? juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"))
                                        : keys.substring (0, 1) + (keys.length() >= 2 ? "+" : "");
    g.setColour (colour.withAlpha (keysEnabled ? 1.0f : 0.55f));
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText (capText, cap, juce::Justification::centred, true);
}

bool isLaneHeader (const juce::Button& button)
{
    // Both conditions are needed: a button with a lane ID but no "drumKeys" property is drawn as
    // an icon or an ordinary caption instead.
    return button.getComponentID().startsWith ("lane-") && button.getProperties().contains ("drumKeys");
}
} // namespace

Look::Look()
{
    using juce::Label, juce::Slider, juce::TextButton, juce::ComboBox, juce::PopupMenu, juce::TextEditor;

    // These are defaults for the whole look: a colour set directly on a component still wins over
    // the one listed here.
    const std::pair<int, juce::Colour> scheme[] = {
        { juce::ResizableWindow::backgroundColourId, background },
        { TextButton::buttonColourId, surface },
        { TextButton::buttonOnColourId, mint },
        { TextButton::textColourOffId, ink },
        { TextButton::textColourOnId, background },
        { juce::ToggleButton::textColourId, ink },
        { juce::ToggleButton::tickColourId, mint },
        { juce::ToggleButton::tickDisabledColourId, muted },
        { Label::textColourId, muted },
        { Slider::textBoxTextColourId, ink },
        { Slider::textBoxBackgroundColourId, background },
        { Slider::textBoxOutlineColourId, line },
        { Slider::thumbColourId, mint },
        { Slider::trackColourId, mint },
        { Slider::backgroundColourId, line },
        { ComboBox::backgroundColourId, surface },
        { ComboBox::textColourId, ink },
        { ComboBox::outlineColourId, line },
        { ComboBox::arrowColourId, muted },
        { PopupMenu::backgroundColourId, panel },
        { PopupMenu::textColourId, ink },
        { PopupMenu::highlightedBackgroundColourId, mint },
        { PopupMenu::highlightedTextColourId, background },
        { juce::TooltipWindow::backgroundColourId, ink },
        { juce::TooltipWindow::textColourId, background },
        { TextEditor::backgroundColourId, background },
        { TextEditor::textColourId, ink },
        { TextEditor::highlightColourId, mint.withAlpha (0.4f) },
        { TextEditor::focusedOutlineColourId, mint },
    };

    for (const auto& [id, colour] : scheme)
        setColour (id, colour);
}

void Look::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                 bool highlighted, bool down)
{
    // A disabled toggle that is on keeps a filled body, but grey: the accent would read as active.
    const bool enabled = button.isEnabled();
    // The fill is built in steps, each working on the result of the one before: toggle state, then
    // voice activity, then hover, then press. A button that is both hovered and pressed is thus
    // brightened and then darkened.
    auto colour = ! button.getToggleState() ? backgroundColour
                  : enabled                 ? button.findColour (juce::TextButton::buttonOnColourId)
                                            : muted;

    const auto activity = (float) (double) button.getProperties().getWithDefault ("voiceActivity", 0.0);
    // Activity blends the fill at most 65 % of the way to mint for values up to 1; at 0.5 the
    // blend is 0.325. A toggled button is normally mint already, so there the outline below
    // carries the signal.
    if (activity > 0.0f)
        colour = colour.interpolatedWith (mint, 0.65f * activity);
    if (highlighted)
        colour = colour.brighter (0.12f);
    if (down)
        colour = colour.darker (0.12f);

    // The inset leaves room for the outline, which is stroked half inside and half outside this
    // edge: the one-pixel outline reaches 0.5 outwards and stays within the 0.75.
    const auto body = button.getLocalBounds().toFloat().reduced (0.75f);
    constexpr float corner = 6.0f;

    g.setColour (colour.withMultipliedAlpha (enabled ? 1.0f : 0.35f));
    g.fillRoundedRectangle (body, corner);

    // Only one outline is drawn. Activity comes before keyboard focus, so a focused button shows
    // its focus outline again once the activity is back at zero.
    if (activity > 0.0f)
    {
        // The clamp keeps the alpha within 0..1 if the property ever holds more than 1.
        g.setColour (ink.withAlpha (juce::jmin (activity, 1.0f)));
        drawRoundedOutline (g, body, corner, 2.0f);
    }
    else if (focusOutline::shown (button))
    {
        g.setColour (ink);
        drawRoundedOutline (g, body, corner, 2.0f);
    }
    else
    {
        g.setColour (line.withAlpha (enabled ? 1.0f : 0.3f));
        drawRoundedOutline (g, body, corner, 1.0f);
    }
}

juce::Font Look::getTextButtonFont (juce::TextButton&, int)
{
    return boldCaption (14.0f);
}

void Look::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    // Lane headers are tested first, then icons; any other button gets the framework's caption,
    // which takes its font from getTextButtonFont.
    if (isLaneHeader (button))
        drawLaneHeader (g, button);
    else if (icons::isIcon (button.getComponentID()))
        icons::draw (g, button);
    else
        juce::LookAndFeel_V4::drawButtonText (g, button, highlighted, down);
}

juce::Typeface::Ptr Look::getTypefaceForFont (const juce::Font& font)
{
    return typeface.getTypefaceForFont (font);
}

void Look::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                             float startAngle, float endAngle, juce::Slider& slider)
{
    // The 8 pixel margin leaves room for the focus ring. A slider smaller than 16 pixels gets an
    // empty area instead of a negative one.
    const juce::Rectangle<float> area ((float) x + 8.0f, (float) y + 8.0f,
                                       (float) juce::jmax (0, width - 16), (float) juce::jmax (0, height - 16));
    const float radius = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    const auto centre = area.getCentre();
    // The radii nest inwards. For a 60 x 60 slider the area is 44 wide and the radius 22; the arc
    // runs at 19, its 4 pixel stroke covers 17 to 21, and the body ends at 12. The jmax calls stop
    // small knobs from getting negative radii.
    const float arcRadius = juce::jmax (0.0f, radius - 3.0f);
    const bool enabled = slider.isEnabled();
    const juce::PathStrokeType stroke (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
    g.setColour (line);
    g.strokePath (track, stroke);

    // sliderPos is the 0..1 proportion of the travel, so 0.5 puts the angle midway between start
    // and end. The value arc and the pointer share this angle and cannot disagree.
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    juce::Path value;
    value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, startAngle, angle, true);
    g.setColour (enabled ? mint : muted.withAlpha (0.3f));
    g.strokePath (value, stroke);

    g.setColour (surface);
    const float bodyRadius = juce::jmax (0.0f, radius - 10.0f);
    g.fillEllipse (centre.x - bodyRadius, centre.y - bodyRadius, bodyRadius * 2.0f, bodyRadius * 2.0f);

    // Angles run clockwise from twelve o'clock and y grows downwards, hence sine for x and negated
    // cosine for y: angle 0 gives (0, -1), straight up, and a quarter turn gives (1, 0), to the
    // right.
    const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
    g.setColour (enabled ? ink : muted);
    // The pointer scales with the radius while the body is a fixed 10 pixels smaller, so on small
    // knobs the tip passes the body's edge: at radius 22 it ends at 13.6 and the body at 12.
    g.drawLine ({ centre + direction * (0.18f * radius), centre + direction * (0.62f * radius) }, 2.5f);

    // This also holds when Tab put the focus in a child of the slider, such as its text box.
    if (focusOutline::shown (slider))
    {
        g.setColour (ink);
        g.drawEllipse (centre.x - radius - 2.0f, centre.y - radius - 2.0f, (radius + 2.0f) * 2.0f, (radius + 2.0f) * 2.0f, 1.0f);
    }
}
} // namespace drumsUI
