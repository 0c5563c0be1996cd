#include "editor/look/FocusOutline.h"

namespace drumsUI::focusOutline
{
namespace
{
/** Where the last Tab put the focus, and the desktop's mouse-press count at that moment. */
struct TabbedFocus
{
    juce::WeakReference<juce::Component> component;
    int mousePresses = 0;
};

TabbedFocus& lastTab()
{
    static TabbedFocus tabbed;
    return tabbed;
}

int mousePresses()
{
    return juce::Desktop::getInstance().getMouseButtonClickCounter();
}

/** Moves the focus the way the window would for an unused Tab, then remembers where it went. */
struct TabKeys : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (! key.isKeyCode (juce::KeyPress::tabKey))
            return false;

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr)
            return false;

        focused->moveKeyboardFocusToSibling (! key.getModifiers().isShiftDown());
        lastTab() = { juce::Component::getCurrentlyFocusedComponent(), mousePresses() };
        return true;
    }
};
} // namespace

void followTab (juce::Component& window)
{
    static TabKeys keys;
    window.addKeyListener (&keys);
}

bool shown (const juce::Component& component)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const auto& tabbed = lastTab();
    return focused != nullptr && focused == tabbed.component.get() && tabbed.mousePresses == mousePresses()
           && (focused == &component || component.isParentOf (focused));
}
} // namespace drumsUI::focusOutline
