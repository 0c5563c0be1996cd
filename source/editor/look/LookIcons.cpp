/*
 * Draws a button's icon from lines, dots, boxes and paths, picked by component ID. isIcon tells
 * the caller whether an ID belongs here, and draw then moves the origin, sets the icon colour and
 * runs the matching branch. Shapes used repeatedly come from Pen, which draws into the same
 * graphics context, so a colour set on that context also applies to later Pen calls. An ID that
 * matches no branch draws nothing.
 */
#include "editor/look/LookIcons.h"

#include "Plugin.h"
#include "editor/look/Palette.h"

namespace drumsUI::icons
{
namespace
{
constexpr float lineThickness = 1.6f;

// Keep this list in step with the branches in draw: an ID listed here without a branch leaves its
// button blank, and a branch whose ID is not listed is never reached from Look::drawButtonText.
// The comparison is case-sensitive.
const juce::StringArray iconIds { "open-drum-pads-icon", "dice-sounds", "restart", "previous-step",
                                  "transport-play", "next-step", "trigger-step", "trigger-drum",
                                  "record", "undo-take", "midi-learn", "key-learn", "maps",
                                  "keyboard-focus", "metronome", "help" };

/** Drawing in the icon's 20 x 20 box, with the icon's colour already set. */
struct Pen
{
    // Only a reference is held, so a Pen must not outlive the paint call it was made in.
    juce::Graphics& g;

    void line (float x1, float y1, float x2, float y2, float thickness = lineThickness) const
    {
        g.drawLine (x1, y1, x2, y2, thickness);
    }

    void triangle (float x1, float y1, float x2, float y2, float x3, float y3) const
    {
        juce::Path p;
        p.addTriangle (x1, y1, x2, y2, x3, y3);
        g.fillPath (p);
    }

    void dot (float cx, float cy, float diameter) const
    {
        g.fillEllipse (cx - diameter * 0.5f, cy - diameter * 0.5f, diameter, diameter);
    }

    void box (float x, float y, float w, float h, float radius, float thickness) const
    {
        g.drawRoundedRectangle (x, y, w, h, radius, thickness);
    }

    /** The circular arrow shared by "restart" and "undo-take". */
    void returnArrow() const
    {
        juce::Path arc;
        // Angles are in radians, clockwise from twelve o'clock. The sweep from -2.2 to 2.6 is 4.8,
        // about 275 degrees, and leaves the gap at the bottom. The two lines below meet at (3, 7)
        // to form the arrow's head on the left side.
        arc.addCentredArc (10.0f, 11.0f, 7.0f, 6.0f, 0.0f, -2.2f, 2.6f, true);
        g.strokePath (arc, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        line (4.0f, 1.0f, 3.0f, 7.0f);
        line (3.0f, 7.0f, 9.0f, 7.0f);
    }

    void keyboard() const
    {
        // The box spans y 5 to 16, which leaves the top free for the plus sign that "key-learn"
        // adds.
        box (1.0f, 5.0f, 18.0f, 11.0f, 2.0f, 1.4f);
        for (float x : { 5.0f, 9.0f, 13.0f })
            line (x, 6.0f, x, 11.0f);
        for (float x : { 5.0f, 10.0f, 15.0f })
            line (x, 12.0f, x, 15.0f);
    }
};

void drawPads (juce::Graphics& g, float enabledAlpha)
{
    // The pads set their own colours and ignore the icon colour set by draw. Only the cells fade
    // when the button is disabled; the backing plate keeps its strength.
    g.setColour (background.withAlpha (0.9f));
    g.fillRoundedRectangle (0.0f, 1.0f, 20.0f, 18.0f, 3.0f);

    const float xs[] = { 2.0f, 6.3f, 10.6f, 14.9f };
    const float ys[] = { 3.0f, 8.0f, 13.0f };
    // Cells fill row by row, four to a row: cell 5 lands in column 1, row 1, and cell 11 in column
    // 3, row 2. The position arrays hold twelve cells, so numVoices must not exceed 12 without
    // another entry in ys. displayOrder turns the cell into the voice whose colour it gets.
    for (int cell = 0; cell < numVoices; ++cell)
    {
        g.setColour (laneColour (Radir::displayOrder[cell]).withMultipliedAlpha (enabledAlpha));
        g.fillRoundedRectangle (xs[cell % 4], ys[cell / 4], 3.2f, 3.8f, 0.8f);
    }
}

void drawDice (const Pen& pen, int face)
{
    pen.box (2.0f, 2.0f, 16.0f, 16.0f, 3.0f, 1.5f);
    constexpr float pip = 2.4f;
    // The pips add up from the tests below: an odd face gets the centre, 2 and up one diagonal, 4
    // and up the other, and 6 the middle pair. Face 5 is 1 + 2 + 2, face 6 is 2 + 2 + 2, and face
    // 0 stays empty.
    if (face % 2 == 1)
        pen.dot (10.0f, 10.0f, pip);
    if (face >= 2)
    {
        pen.dot (6.0f, 6.0f, pip);
        pen.dot (14.0f, 14.0f, pip);
    }
    if (face >= 4)
    {
        pen.dot (14.0f, 6.0f, pip);
        pen.dot (6.0f, 14.0f, pip);
    }
    if (face == 6)
    {
        pen.dot (6.0f, 10.0f, pip);
        pen.dot (14.0f, 10.0f, pip);
    }
}
} // namespace

bool isIcon (const juce::String& componentID)
{
    return iconIds.contains (componentID);
}

void draw (juce::Graphics& g, const juce::Button& button)
{
    const auto id = button.getComponentID();
    const bool on = button.getToggleState();
    const float enabledAlpha = button.isEnabled() ? 1.0f : 0.3f;

    // Restores the caller's origin, colour and font on leaving, whichever branch ran.
    juce::Graphics::ScopedSaveState saved (g);
    // Half of the spare space goes on each side: a 30 x 24 button moves the origin by (5, 2). In a
    // button smaller than 20 the offset is negative and the icon overhangs evenly.
    g.addTransform (juce::AffineTransform::translation ((float) (button.getWidth() - 20) * 0.5f,
                                                        (float) (button.getHeight() - 20) * 0.5f));
    // A toggled button has a light fill, so its icon switches to the dark background colour.
    g.setColour ((on ? background : ink).withMultipliedAlpha (enabledAlpha));
    const Pen pen { g };

    if (id == "open-drum-pads-icon")
        drawPads (g, enabledAlpha);
    else if (id == "dice-sounds")
        drawDice (pen, (int) button.getProperties().getWithDefault ("diceFace", 5));
    else if (id == "restart")
    {
        pen.returnArrow();
        pen.line (10.0f, 8.0f, 10.0f, 15.0f);
    }
    else if (id == "previous-step")
    {
        pen.line (4.0f, 3.0f, 4.0f, 17.0f);
        pen.triangle (14.0f, 4.0f, 7.0f, 10.0f, 14.0f, 16.0f);
    }
    else if (id == "transport-play")
    {
        // The toggle state picks the shape: a square while on, a triangle while off.
        if (on)
            g.fillRect (4.0f, 4.0f, 12.0f, 12.0f);
        else
            pen.triangle (5.0f, 3.0f, 17.0f, 10.0f, 5.0f, 17.0f);
    }
    else if (id == "next-step")
    {
        pen.triangle (3.0f, 4.0f, 10.0f, 10.0f, 3.0f, 16.0f);
        pen.line (16.0f, 3.0f, 16.0f, 17.0f);
    }
    else if (id == "trigger-step")
    {
        for (float x : { 0.0f, 7.0f, 14.0f })
            pen.box (x, 3.0f, 5.0f, 14.0f, 1.0f, 1.0f);
        // Fills the middle of the three boxes, which spans x 7 to 12, leaving one unit free on
        // either side.
        g.fillRect (8.0f, 7.0f, 3.0f, 6.0f);
    }
    else if (id == "trigger-drum")
    {
        g.drawEllipse (2.0f, 9.0f, 16.0f, 6.0f, lineThickness);
        pen.line (2.0f, 12.0f, 2.0f, 17.0f);
        pen.line (18.0f, 12.0f, 18.0f, 17.0f);
        pen.line (3.0f, 17.0f, 17.0f, 17.0f);
        pen.line (3.0f, 1.0f, 10.0f, 8.0f);
        pen.line (17.0f, 1.0f, 11.0f, 8.0f);
    }
    else if (id == "record")
    {
        // Off, the dot has a colour of its own; on, it keeps the dark colour set above, which
        // stands out on the toggled fill.
        if (! on)
            g.setColour (juce::Colour (0xffed9696).withMultipliedAlpha (enabledAlpha));
        pen.dot (10.0f, 10.0f, 12.0f);
    }
    else if (id == "undo-take")
    {
        pen.returnArrow();
        pen.dot (10.0f, 11.0f, 4.0f);
    }
    else if (id == "midi-learn")
    {
        g.drawEllipse (2.0f, 2.0f, 16.0f, 16.0f, 1.5f);
        // The first element spells out std::pair so that the list's type can be deduced; the
        // others follow from it.
        for (auto [x, y] : { std::pair { 5.0f, 9.0f }, { 7.0f, 6.0f }, { 13.0f, 6.0f }, { 15.0f, 9.0f }, { 10.0f, 5.0f } })
            pen.dot (x, y, 2.0f);
        pen.line (8.0f, 17.0f, 8.0f, 14.0f);
        pen.line (12.0f, 17.0f, 12.0f, 14.0f);
    }
    else if (id == "key-learn")
    {
        pen.keyboard();
        pen.line (8.0f, 1.0f, 12.0f, 1.0f);
        pen.line (10.0f, 0.0f, 10.0f, 3.0f);
    }
    else if (id == "maps")
    {
        pen.box (1.0f, 3.0f, 6.0f, 5.0f, 1.0f, 1.3f);
        pen.box (13.0f, 12.0f, 6.0f, 5.0f, 1.0f, 1.3f);
        // Each pair of lines makes one elbow between the boxes: from the right edge of the first
        // to the top of the second, then from the bottom of the first to the left edge of the
        // second.
        pen.line (7.0f, 5.0f, 16.0f, 5.0f);
        pen.line (16.0f, 5.0f, 16.0f, 12.0f);
        pen.line (4.0f, 8.0f, 4.0f, 15.0f);
        pen.line (4.0f, 15.0f, 13.0f, 15.0f);
    }
    else if (id == "keyboard-focus")
        pen.keyboard();
    else if (id == "metronome")
    {
        juce::Path body;
        body.addTriangle (4.0f, 18.0f, 8.0f, 2.0f, 12.0f, 18.0f);
        g.strokePath (body, juce::PathStrokeType (1.5f));
        // The arm starts inside the body and ends at (17, 4), the centre of the dot, so the two
        // must move together.
        pen.line (8.0f, 15.0f, 17.0f, 4.0f);
        pen.dot (17.0f, 4.0f, 4.0f);
        pen.line (2.0f, 18.0f, 16.0f, 18.0f);
    }
    else if (id == "help")
    {
        g.setFont (juce::Font (19.0f, juce::Font::bold));
        g.drawText ("?", juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 20.0f), juce::Justification::centred, false);
    }
}
} // namespace drumsUI::icons
