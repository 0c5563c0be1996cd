#include "editor/ZurePianoPanel.h"
#include "support/EditorFixture.h"

#include "engine/sequencer/ZurePianoEvents.h"

// The on-screen piano: what a key sends into the note ring, the octave buttons, and that every
// way of putting the piano aside lets go of its notes.

namespace
{
/** The notes the engine would still hold after draining the ring as it stands: events of another
    epoch are dropped, a note-on holds its note, a note-off lets it go. */
std::vector<int> heldAfterDrain (const ZurePianoEvents& ring)
{
    bool held[128] {};
    const auto epoch = ring.epoch.load();
    for (auto r = ring.readIndex.load(); r != ring.writeIndex.load(); r = (r + 1) % ZurePianoEvents::size)
    {
        const auto e = ring.events[r];
        if (((e >> 16) & 0xffffffffu) == epoch)
            held[e & 127] = (e & (1u << 14)) != 0;
    }
    std::vector<int> notes;
    for (int n = 0; n < 128; ++n)
        if (held[n])
            notes.push_back (n);
    return notes;
}

int velocityOf (uint64_t event) { return (int) ((event >> 7) & 127); }
} // namespace

class ZurePiano : public EditorFixture
{
protected:
    /** The piano's window belongs to the editor, so it leaves the screen before the editor goes. */
    void TearDown() override
    {
        shownPiano.reset();
        EditorFixture::TearDown();
    }

    ZurePianoWindow& openPiano()
    {
        open (true);
        input.click (find ("toggle-musical-piano"));
        auto& window = *editor->content.pianoWindow;
        shownPiano = std::make_unique<OnDesktop> (window, juce::Point<int> { 60, 500 });
        settle (window);
        return window;
    }

    /** Waits (bounded) until the window manager has stopped moving and sizing the new window: on a
        busy machine its frame can arrive after the window shows, and a key position taken before
        that lands off the keyboard. */
    void settle (juce::Component& window)
    {
        auto& keys = panel().keyboard;
        auto last = std::make_pair (window.getScreenBounds(), keys.getBounds());
        for (int steady = 0, attempt = 0; steady < 5 && attempt < 300; ++attempt)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            const auto now = std::make_pair (window.getScreenBounds(), keys.getBounds());
            steady = now == last && ! keys.getBounds().isEmpty() ? steady + 1 : 0;
            last = now;
        }
    }

    /** Makes the window the focused one, as a click on it would; the window manager answers
        asynchronously, so this waits (bounded) for it. */
    static void focus (juce::Component& window)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        for (int attempt = 0; attempt < 500 && ! (peer->isFocused() && window.isShowing()); ++attempt)
        {
            peer->grabFocus();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30); // the window manager's focus poll
    }

    ZurePianoPanel& panel() { return *editor->content.pianoWindow->panel; }
    ZurePianoEvents& ring() { return radir->pianoEvents; }

    /** A mouse held down on a white key of the keyboard shown. */
    int holdAKey()
    {
        auto& keys = panel().keyboard;
        const auto at = juce::Point<float> (keys.getKeyStartPosition (keys.getLowestVisibleKey() + 12) + 12.0f,
                                            (float) keys.getHeight() - 8.0f);
        const int note = keys.getNoteAndVelocityAtPosition (at).note;
        if (note < 0)
        {
            ADD_FAILURE() << "no key under " << at.toString() << " on a keyboard of " << keys.getBounds().toString();
            return note;
        }
        input.press (keys, at);
        EXPECT_TRUE (panel().held[note]);
        EXPECT_EQ (heldAfterDrain (ring()), std::vector<int> { note });
        return note;
    }

    void expectNothingHeld()
    {
        EXPECT_TRUE (heldAfterDrain (ring()).empty());
        for (int n = 0; n < 128; ++n)
        {
            EXPECT_FALSE (panel().held[n]) << n;
            EXPECT_FALSE (panel().state.isNoteOnForChannels (0xffff, n)) << n;
        }
    }

    std::unique_ptr<OnDesktop> shownPiano;
};

TEST_F (ZurePiano, aKeyPushesItsNoteWithTheKeyboardVelocityAndReleasesWithAtLeastOne)
{
    auto& window = openPiano();
    EXPECT_EQ (window.getName(), "ZURE DRUMS / Piano");
    EXPECT_EQ (window.getComponentID(), "musical-piano-window");

    const std::pair<float, int> cases[] = { { 0.05f, 6 }, { 0.7f, 89 }, { 1.0f, 127 }, { 0.0f, 1 } };
    for (const auto& [velocity, stored] : cases)
    {
        SCOPED_TRACE (velocity);
        const auto w = ring().writeIndex.load();
        panel().state.noteOn (1, 38, velocity);
        panel().state.noteOff (1, 38, 0.0f);
        ASSERT_EQ (ring().writeIndex.load(), (w + 2) % ZurePianoEvents::size);
        EXPECT_EQ (ring().events[w] & 0x7fff, 38u | (uint64_t) stored << 7 | 1u << 14);
        EXPECT_EQ (velocityOf (ring().events[(w + 1) % ZurePianoEvents::size]), 1);
        EXPECT_EQ (ring().events[(w + 1) % ZurePianoEvents::size] & (1u << 14), 0u);
    }

    // A click sends no more than the slider allows, and typing plays nothing.
    panel().velocity.setValue (0.5, juce::sendNotificationSync);
    const auto w = ring().writeIndex.load();
    holdAKey();
    EXPECT_LE (velocityOf (ring().events[w]), 64);
    EXPECT_FALSE (input.key (panel().keyboard, juce::KeyPress ('a')));
}

TEST_F (ZurePiano, octaveButtonsStepByTwelveBetweenZeroAnd108)
{
    openPiano();
    auto& p = panel();
    EXPECT_EQ (p.keyboard.getLowestVisibleKey(), 24);

    // The keyboard never scrolls past its top key, so a wide window shows the top octaves from
    // somewhat lower than asked.
    p.keyboard.setLowestVisibleKey (127);
    const int highestShown = p.keyboard.getLowestVisibleKey();
    p.keyboard.setLowestVisibleKey (24);

    struct Case
    {
        juce::TextButton* button;
        int presses, lowest;
    };
    const Case cases[] = { { &p.octaveDown, 1, 12 }, { &p.octaveDown, 1, 0 }, { &p.octaveDown, 1, 0 },
                           { &p.octaveUp, 1, 12 },   { &p.octaveUp, 7, 96 },  { &p.octaveUp, 1, 108 },
                           { &p.octaveUp, 1, 108 },  { &p.octaveDown, 1, 96 } };
    for (const auto& c : cases)
    {
        for (int i = 0; i < c.presses; ++i)
            input.click (*c.button);
        EXPECT_EQ (p.lowestKey, c.lowest);
        EXPECT_EQ (p.keyboard.getLowestVisibleKey(), std::min (c.lowest, highestShown));
    }
}

TEST_F (ZurePiano, everyWayOfPuttingThePianoAsideLetsGoOfHeldNotes)
{
    auto& window = openPiano();
    struct Way
    {
        const char* name;
        std::function<void()> act;
    };
    const Way ways[] = {
        { "octave change", [this] { panel().octaveUp.onClick(); } },
        { "focus loss", [this] { editor->grabKeyboardFocus(); panel().focusOfChildComponentChanged (juce::Component::focusChangedDirectly); } },
        { "another window active",
          [this, &window]
          {
              input.click (find ("maps"));
              focus (*editor->content.mappingWindow);
          } },
        { "close", [&window] { window.closeButtonPressed(); } },
        { "hidden by the Piano button", [this] { input.click (find ("toggle-musical-piano")); } },
        { "drum pads opened", [this] { editor->toggleDrumPads(); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        window.setVisible (true);
        focus (window);
        const auto epoch = ring().epoch.load();
        holdAKey();
        way.act();
        EXPECT_GT (ring().epoch.load(), epoch);
        expectNothingHeld();
        // The mouse comes up wherever it is now.
        if (panel().keyboard.isShowing())
            input.release (panel().keyboard);
        else
            input.release (*editor, juce::Point<float> (2.0f, 2.0f));
        expectNothingHeld();
        if (editor->pads != nullptr && editor->pads->isVisible())
            editor->toggleDrumPads();
    }

    // Destroyed with a key down: the ring is left with nothing to hold.
    window.setVisible (true);
    focus (window);
    holdAKey();
    auto& events = ring();
    const auto epoch = events.epoch.load();
    shownPiano.reset();
    editor->content.pianoWindow.reset();
    EXPECT_GT (events.epoch.load(), epoch);
    EXPECT_TRUE (heldAfterDrain (events).empty());
}

TEST_F (ZurePiano, lettingGoReleasesEveryNoteTheKeyboardStateHoldsOnAnyChannel)
{
    openPiano();
    auto& p = panel();
    // Notes the mouse does not hold: the keyboard's own release knows nothing of them.
    const std::pair<int, int> notes[] = { { 1, 36 }, { 3, 38 }, { 16, 127 } };
    for (const auto& [channel, note] : notes)
        p.state.noteOn (channel, note, 0.8f);
    for (const auto& [channel, note] : notes)
        EXPECT_TRUE (p.held[note]) << note;
    EXPECT_EQ (heldAfterDrain (ring()), (std::vector<int> { 36, 38, 127 }));

    const auto epoch = ring().epoch.load();
    p.releaseAll();
    EXPECT_GT (ring().epoch.load(), epoch);
    expectNothingHeld();
}
