/*
 * Draws single widgets with the look into images and compares chosen pixels with palette colours;
 * the palette and scheme tests compare plain values without drawing. Stage holds the button, the
 * page behind it and the look, and takes a new snapshot for each reading, so a test sets the
 * button's state or properties first and samples afterwards. captionMarks counts connected shapes
 * instead of reading single points. Pixel checks carry a tolerance, because antialiasing and
 * blending shift the exact values.
 */
#include "editor/look/Look.h"
#include "editor/look/Palette.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** One button on the page background, drawn with the look. */
struct Stage : juce::Component
{
    // The look is set on the stage and the button inherits it as a child. A non-zero left moves
    // the button to the right and widens the stage by as much, so nothing is cut off.
    explicit Stage (const juce::String& buttonID, int width = 60, int height = 32, int left = 0)
    {
        setLookAndFeel (&look);
        button.setComponentID (buttonID);
        button.setBounds (left, 0, width, height);
        addAndMakeVisible (button);
        setSize (left + width, height);
    }
    // The Component base outlives the members, so it has to let go of the look before that member
    // is destroyed.
    ~Stage() override { setLookAndFeel (nullptr); }

    // An opaque page gives translucent bodies, such as those of disabled buttons, a known colour
    // to blend with.
    void paint (juce::Graphics& g) override { g.fillAll (drumsUI::background); }

    juce::Image picture() { return snapshot (*this); }

    /** The colour at a point of the 20 x 20 icon box centred on the button. */
    juce::Colour inIcon (float x, float y)
    {
        // Taking off 0.5 turns a position into the index of the pixel around it. On a 60 x 32
        // button the box starts at (20, 6), so (15.5, 5.5) reads pixel (35, 11). The button's own
        // x is not added, so this holds for stages with left at 0.
        const auto image = picture();
        return image.getPixelAt (juce::roundToInt ((float) (button.getWidth() - 20) * 0.5f + x - 0.5f),
                                 juce::roundToInt ((float) (button.getHeight() - 20) * 0.5f + y - 0.5f));
    }

    drumsUI::Look look;
    juce::TextButton button { "Caption" };
};

/** The separate marks of a button's caption as the look draws it at a window scale: pixels lit
    more than halfway from the button's fill towards its ink, each joined to its eight neighbours.
    "Hit" reads as four marks: H, the dot and stem of the i, and t. */
int captionMarks (const juce::String& caption, int width, int height, int left, float scale)
{
    Stage stage ("caption", width, height, left);
    stage.button.setButtonText (caption);
    const auto image = snapshot (stage, scale);
    // Three pixels are trimmed from each side before scaling, so that the button's outline is not
    // counted as a mark.
    const auto inside = (stage.button.getBounds().reduced (3).toFloat() * scale).getSmallestIntegerContainer();
    // Green stands in for brightness. It is 51 in the surface colour and 243 in ink, so a pixel is
    // lit when its green is above 147. The bounds test comes first and makes every pixel outside
    // the trimmed area unlit.
    const auto lit = [&] (juce::Point<int> p)
    {
        const auto level = [] (juce::Colour c) { return (float) c.getGreen(); };
        return inside.contains (p)
            && level (image.getPixelAt (p.x, p.y)) - level (drumsUI::surface) > 0.5f * (level (drumsUI::ink) - level (drumsUI::surface));
    };

    // One flag for each image pixel, stored row by row. A flag is set when its pixel is put on the
    // stack, so no pixel is stacked twice or starts a second mark.
    std::vector<bool> counted ((size_t) (image.getWidth() * image.getHeight()), false);
    const auto mark = [&] (juce::Point<int> p) { return counted[(size_t) (p.y * image.getWidth() + p.x)]; };
    int marks = 0;
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            if (! lit ({ x, y }) || mark ({ x, y }))
                continue;
            ++marks;
            std::vector<juce::Point<int>> open { { x, y } };
            counted[(size_t) (y * image.getWidth() + x)] = true;
            // Flood fill with its own stack: it empties once every lit pixel connected to the
            // starting one has been flagged.
            while (! open.empty())
            {
                const auto p = open.back();
                open.pop_back();
                // The centre, dx = dy = 0, needs no special case because it is already flagged.
                // lit must be asked before mark: it rejects neighbours outside the area, whose
                // index could fall outside the vector.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (const juce::Point<int> q (p.x + dx, p.y + dy); lit (q) && ! mark (q))
                        {
                            counted[(size_t) (q.y * image.getWidth() + q.x)] = true;
                            open.push_back (q);
                        }
            }
        }
    return marks;
}

// Component IDs for which the look draws an icon in place of the button text. The ID alone selects
// the icon, as every stage starts with the same caption.
const char* const iconIds[] = { "open-drum-pads-icon", "dice-sounds", "restart", "previous-step",
                                "transport-play", "next-step", "trigger-step", "trigger-drum",
                                "record", "undo-take", "midi-learn", "key-learn", "maps",
                                "keyboard-focus", "metronome", "help" };
} // namespace

TEST (Palette, namesEveryColour)
{
    // Values are alpha, red, green, blue from the top byte down, and all of them are opaque.
    const std::pair<juce::Colour, juce::uint32> palette[] = {
        { drumsUI::background, 0xff10161e }, { drumsUI::panel, 0xff19232f }, { drumsUI::surface, 0xff253341 },
        { drumsUI::ink, 0xffedf3f8 },        { drumsUI::muted, 0xffa5b5c5 }, { drumsUI::mint, 0xff80e5cc },
        { drumsUI::line, 0xff394b5b },       { drumsUI::amber, 0xfff2c57c } };
    for (const auto& [colour, argb] : palette)
        EXPECT_EQ (colour.getARGB(), argb);

    // Related lanes may share a colour, as Snare 1 and Clap do, so a repeated value in this table
    // is intended.
    const std::tuple<int, const char*, juce::uint32> lanes[] = {
        { 0, "Kick 1", 0xff80e5cc },     { 1, "Snare 1", 0xffedb48b }, { 2, "Clap", 0xffedb48b },
        { 3, "Closed hat", 0xffa9c5f4 }, { 4, "Open hat", 0xffa9c5f4 }, { 5, "Low tom", 0xffc7b5ed },
        { 6, "High tom", 0xffc7b5ed },   { 7, "Percussion", 0xffe5cd83 }, { 8, "Snare 2", 0xffe9a5ad },
        { 9, "Middle tom", 0xffb3a1e6 }, { 10, "Kick 2", 0xff9bddb0 }, { 11, "Sub Kick", 0xff65c8e8 } };
    // An assertion rather than an expectation: the loop indexes names up to 11 and must not run on
    // a shorter list.
    ASSERT_EQ (drumsUI::names.size(), 12);
    for (const auto& [voice, name, argb] : lanes)
    {
        EXPECT_EQ (drumsUI::names[voice], name);
        EXPECT_EQ (drumsUI::laneColour (voice).getARGB(), argb) << name;
    }
}

TEST (Look, setsTheSchemeOnTheFrameworkWidgets)
{
    drumsUI::Look look;
    const std::pair<int, juce::Colour> scheme[] = {
        { juce::ResizableWindow::backgroundColourId, drumsUI::background }, { juce::TextButton::buttonColourId, drumsUI::surface },
        { juce::TextButton::buttonOnColourId, drumsUI::mint },              { juce::TextButton::textColourOffId, drumsUI::ink },
        { juce::TextButton::textColourOnId, drumsUI::background },          { juce::Label::textColourId, drumsUI::muted },
        { juce::Slider::textBoxTextColourId, drumsUI::ink },                { juce::Slider::textBoxBackgroundColourId, drumsUI::background },
        { juce::Slider::textBoxOutlineColourId, drumsUI::line },            { juce::Slider::thumbColourId, drumsUI::mint },
        { juce::Slider::trackColourId, drumsUI::mint },                     { juce::Slider::backgroundColourId, drumsUI::line },
        { juce::ComboBox::backgroundColourId, drumsUI::surface },           { juce::ComboBox::textColourId, drumsUI::ink },
        { juce::ComboBox::outlineColourId, drumsUI::line },                 { juce::ComboBox::arrowColourId, drumsUI::muted },
        { juce::PopupMenu::backgroundColourId, drumsUI::panel },            { juce::PopupMenu::textColourId, drumsUI::ink },
        { juce::PopupMenu::highlightedBackgroundColourId, drumsUI::mint },  { juce::PopupMenu::highlightedTextColourId, drumsUI::background },
        { juce::TooltipWindow::backgroundColourId, drumsUI::ink },          { juce::TooltipWindow::textColourId, drumsUI::background },
        { juce::TextEditor::backgroundColourId, drumsUI::background },      { juce::TextEditor::textColourId, drumsUI::ink },
        { juce::TextEditor::highlightColourId, drumsUI::mint.withAlpha (0.4f) }, { juce::TextEditor::focusedOutlineColourId, drumsUI::mint } };
    // Colour IDs are printed in hexadecimal, the form in which the framework's headers define
    // them.
    for (const auto& [id, colour] : scheme)
        EXPECT_EQ (look.findColour (id), colour) << std::hex << id;
    // The font stays at 14 even for a button 40 high. The temporary button lives until the end of
    // the full expression, long enough for the call.
    EXPECT_EQ (look.getTextButtonFont (*std::make_unique<juce::TextButton>(), 40).getHeight(), 14.0f);
}

TEST (Look, drawsEveryIconInsideItsBoxInsteadOfTheCaption)
{
    for (const auto* id : iconIds)
    {
        Stage stage (id, 60, 32);
        const auto image = stage.picture();
        // Strokes on the box's edges may reach a pixel or two over it.
        const auto box = juce::Rectangle<int> (20, 6, 20, 20).expanded (2);
        // The scan leaves out a 3-pixel border, where the outline would count as marked. The
        // widened box covers x 18 to 41 and y 4 to 27; anything that differs from the fill beyond
        // it is taken for caption text.
        int outside = 0, inside = 0;
        for (int y = 3; y < 29; ++y)
            for (int x = 3; x < 57; ++x)
            {
                const bool marked = ! similarColour (image.getPixelAt (x, y), drumsUI::surface, 24);
                (box.contains (x, y) ? inside : outside) += marked ? 1 : 0;
            }
        EXPECT_GT (inside, 8) << id << " draws an icon";
        EXPECT_EQ (outside, 0) << id << " draws no caption";
    }

    // The counterpart to the zero above: with an ID that has no icon, the same kind of scan must
    // find text.
    Stage plain ("not-an-icon", 90, 32);
    int captionPixels = 0;
    const auto image = plain.picture();
    for (int x = 5; x < 85; ++x)
        for (int y = 8; y < 24; ++y)
            captionPixels += similarColour (image.getPixelAt (x, y), drumsUI::surface, 24) ? 0 : 1;
    EXPECT_GT (captionPixels, 0) << "any other button shows its caption";
}

TEST (Look, iconShapesFollowTheButtonState)
{
    Stage record ("record");
    EXPECT_TRUE (similarColour (record.inIcon (10, 10), juce::Colour (0xffed9696), 6));
    record.button.setToggleState (true, juce::dontSendNotification);
    // An interpolation amount of 0 returns the first colour unchanged, so plain background is
    // expected here.
    EXPECT_TRUE (similarColour (record.inIcon (10, 10), drumsUI::background.interpolatedWith (drumsUI::mint, 0.0f), 6))
        << "toggled on, the icon takes the background colour on mint";

    Stage play ("transport-play");
    // This point lies outside the play triangle but inside the stop square. Reading it before and
    // after the toggle therefore shows that the shape changes, and not just its colour.
    EXPECT_TRUE (similarColour (play.inIcon (15.5f, 5.5f), drumsUI::surface, 6)) << "outside the triangle";
    EXPECT_TRUE (similarColour (play.inIcon (7.5f, 10.5f), drumsUI::ink, 6));
    play.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (similarColour (play.inIcon (15.5f, 5.5f), drumsUI::background, 6)) << "the stop square";

    // Dice pips by face: centre, two diagonal corners, the other corners, the middle row.
    struct Face { int face; bool centre, diagonal, otherCorners, sides; };
    // The groups add up to the face: 3 is the centre plus two diagonal corners, and 6 is two
    // diagonal corners, two other corners and two at the sides.
    const Face faces[] = { { 1, true, false, false, false }, { 2, false, true, false, false }, { 3, true, true, false, false },
                           { 4, false, true, true, false },  { 5, true, true, true, false },   { 6, false, true, true, true } };
    for (const auto& f : faces)
    {
        Stage dice ("dice-sounds");
        dice.button.getProperties().set ("diceFace", f.face);
        const auto pip = [&] (float x, float y) { return similarColour (dice.inIcon (x, y), drumsUI::ink, 40); };
        EXPECT_EQ (pip (10, 10), f.centre) << f.face;
        EXPECT_EQ (pip (6, 6) && pip (14, 14), f.diagonal) << f.face;
        EXPECT_EQ (pip (14, 6) && pip (6, 14), f.otherCorners) << f.face;
        EXPECT_EQ (pip (6, 10) && pip (14, 10), f.sides) << f.face;
    }
    Stage defaultDice ("dice-sounds");
    EXPECT_TRUE (similarColour (defaultDice.inIcon (10, 10), drumsUI::ink, 40)) << "no face property shows five";
    EXPECT_TRUE (similarColour (defaultDice.inIcon (6, 6), drumsUI::ink, 40));

    Stage pads ("open-drum-pads-icon");
    EXPECT_TRUE (similarColour (pads.inIcon (3.6f, 4.9f), drumsUI::laneColour (0), 10)) << "first cell: Kick 1";
    // Cells do not follow lane numbers: the one beside lane 0 belongs to lane 10.
    EXPECT_TRUE (similarColour (pads.inIcon (7.9f, 4.9f), drumsUI::laneColour (10), 10)) << "second cell: Kick 2";

    // Disabled: the icon at 0.3, the body at 0.35 over the page.
    Stage disabled ("previous-step");
    disabled.button.setEnabled (false);
    // The same point is read on a disabled and an enabled button, so only the fading can account
    // for the difference in brightness.
    const auto faint = disabled.inIcon (4, 10);
    const auto full = Stage ("previous-step").inIcon (4, 10);
    EXPECT_LT (faint.getBrightness(), full.getBrightness() - 0.3f);
    // x = 5 is well left of the icon box, which starts at 20, so only the body shows. Its green
    // should be about 22 + 0.35 x (51 - 22) = 32.
    EXPECT_TRUE (similarColour (disabled.picture().getPixelAt (5, 16), drumsUI::background.interpolatedWith (drumsUI::surface, 0.35f), 4));
}

TEST (Look, activityGlowsTowardsMintWithAnInkOutline)
{
    Stage quiet ("hit-0", 60, 32);
    // With no caption, the pixel in the middle of the button shows the fill alone.
    quiet.button.setButtonText ({});
    EXPECT_TRUE (similarColour (quiet.picture().getPixelAt (30, 16), drumsUI::surface, 2));
    EXPECT_TRUE (similarColour (quiet.picture().getPixelAt (30, 1), drumsUI::line, 40));

    Stage glowing ("hit-0", 60, 32);
    glowing.button.setButtonText ({});
    glowing.button.getProperties().set ("voiceActivity", 1.0);
    const auto image = glowing.picture();
    // Full activity mixes in 65 % mint, not all of it: green goes from 51 towards 229 and stops
    // near 167.
    EXPECT_TRUE (similarColour (image.getPixelAt (30, 16), drumsUI::surface.interpolatedWith (drumsUI::mint, 0.65f), 2));
    EXPECT_TRUE (similarColour (image.getPixelAt (30, 1), drumsUI::ink, 60)) << "2-pixel ink outline";
}

TEST (Look, laneHeadersShowTheirKeyCap)
{
    const auto capFill = [] (const char* keys, bool enabled)
    {
        Stage lane ("lane-3", 111, 28);
        lane.button.setButtonText ("Closed hat");
        lane.button.getProperties().set ("drumKeys", keys);
        // The flag changes only the strength of the cap. The cap itself depends on "drumKeys", as
        // the plain button at the end shows.
        lane.button.getProperties().set ("drumKeysEnabled", enabled);
        // The cap is (w - 25, 5, 21, 17); its left edge column stays clear of the centred text.
        return lane.picture().getPixelAt (111 - 25 + 2, 28 / 2);
    };

    const auto on = capFill ("A", true), off = capFill ("A", false);
    // The two strengths are far enough apart for a tolerance of 4: green is about 89 with the keys
    // enabled and 66 without.
    EXPECT_TRUE (similarColour (on, drumsUI::surface.interpolatedWith (drumsUI::ink, 0.2f), 4));
    EXPECT_TRUE (similarColour (off, drumsUI::surface.interpolatedWith (drumsUI::ink, 0.08f), 4));

    // Without "drumKeys" the button is an ordinary one: no cap.
    Stage plain ("lane-2", 111, 28);
    plain.button.setButtonText ("Clap");
    EXPECT_TRUE (similarColour (plain.picture().getPixelAt (111 - 25 + 2, 14), drumsUI::surface, 2));
}

TEST (Look, captionLettersStayMarksOfTheirOwn)
{
    // The lane's Hit button and the header's Fit screen button, each placed on a few columns so
    // that its letters fall on different fractions of a pixel.
    const std::tuple<const char*, int, int, int> captions[] = { { "Hit", 40, 22, 4 }, { "Fit screen", 94, 24, 10 } };
    // "Fit screen" makes ten marks: F, two for the i, t, and the six letters of "screen". Letters
    // that run together lower the count, and a letter that breaks up raises it. At 125 % the four
    // positions start 0, 0.25, 0.5 and 0.75 of a pixel into a column.
    for (const auto& [caption, width, height, letterMarks] : captions)
        for (const float scale : { 0.8f, 1.0f, 1.25f })
            for (const int left : { 0, 1, 2, 3 })
                EXPECT_EQ (captionMarks (caption, width, height, left, scale), letterMarks)
                    << caption << " at " << juce::roundToInt (scale * 100.0f) << " %, " << left << " right";
}

TEST (Look, knobsShowTrackValueAndPointer)
{
    struct KnobStage : juce::Component
    {
        KnobStage()
        {
            setLookAndFeel (&look);
            knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            // Angles run clockwise from straight up, so the range is 135 degrees to either side
            // and a value of 0.5 points to the top.
            knob.setRotaryParameters (juce::MathConstants<float>::pi * -0.75f, juce::MathConstants<float>::pi * 0.75f, true);
            knob.setRange (0.0, 1.0);
            knob.setValue (0.5, juce::dontSendNotification);
            knob.setBounds (0, 0, 116, 116);
            addAndMakeVisible (knob);
            setSize (116, 116);
        }
        // Detaches the look for the same reason as in Stage.
        ~KnobStage() override { setLookAndFeel (nullptr); }
        void paint (juce::Graphics& g) override { g.fillAll (drumsUI::background); }
        drumsUI::Look look;
        juce::Slider knob;
    } stage;

    // Area (8, 8, 100, 100): R = 50, arc radius 47 about (58, 58), body radius 40.
    const auto image = snapshot (stage);
    // Uses the slider's angle convention, hence sine for x and minus cosine for y: angle 0 at
    // radius 20 is the pixel (58, 38).
    const auto atAngle = [&] (float angle, float radius)
    {
        return image.getPixelAt (juce::roundToInt (58.0f + radius * std::sin (angle)), juce::roundToInt (58.0f - radius * std::cos (angle)));
    };
    // The arc begins near -2.36 and the value sits at 0, so -1.5 falls on the filled part and 1.5
    // on the bare track.
    EXPECT_TRUE (similarColour (atAngle (-1.5f, 47.0f), drumsUI::mint, 12)) << "value arc from the start";
    EXPECT_TRUE (similarColour (atAngle (1.5f, 47.0f), drumsUI::line, 12)) << "track beyond the value";
    EXPECT_TRUE (similarColour (atAngle (0.0f, 20.0f), drumsUI::ink, 40)) << "pointer straight up at half";
    EXPECT_TRUE (similarColour (atAngle (2.0f, 30.0f), drumsUI::surface, 4)) << "body";

    stage.knob.setEnabled (false);
    const auto disabled = snapshot (stage);
    // The position is worked out again because atAngle reads from the first image, taken while the
    // knob was enabled.
    EXPECT_FALSE (similarColour (disabled.getPixelAt (juce::roundToInt (58.0f + 47.0f * std::sin (-1.5f)),
                                                      juce::roundToInt (58.0f - 47.0f * std::cos (-1.5f))),
                                 drumsUI::mint, 40)) << "a disabled knob has no mint arc";
}

TEST (Look, disabledTogglesReadAsDisabledInBothStates)
{
    const auto body = [] (bool on, bool enabled)
    {
        Stage stage ("not-an-icon");
        stage.button.setToggleState (on, juce::dontSendNotification);
        stage.button.setEnabled (enabled);
        // Row 3 is below the outline and above the centred caption, so this reads the body colour.
        return stage.picture().getPixelAt (30, 3);
    };
    // Green minus red separates mint from the greys. Mint scores 101, and even at 0.35 over the
    // page it would score about 39, over the limit of 16; the muted colour in its place scores
    // about 10.
    const auto accentTint = [] (juce::Colour c) { return (int) c.getGreen() - (int) c.getRed(); };

    EXPECT_TRUE (similarColour (body (true, true), drumsUI::mint, 4)) << "an active toggle that is on is mint";
    const auto disabledOn = body (true, false), disabledOff = body (false, false);
    EXPECT_LT (accentTint (disabledOn), 16) << "no accent on a disabled toggle: " << disabledOn.toDisplayString (false);
    EXPECT_TRUE (similarColour (disabledOn, drumsUI::background.overlaidWith (drumsUI::muted.withAlpha (0.35f)), 4))
        << disabledOn.toDisplayString (false);
    EXPECT_TRUE (similarColour (disabledOff, drumsUI::background.overlaidWith (drumsUI::surface.withAlpha (0.35f)), 4));
    EXPECT_GT (disabledOn.getPerceivedBrightness(), disabledOff.getPerceivedBrightness() + 0.1f) << "on and off still differ";
}
