/*
 * Lies over the page and takes its clicks, so that a control is picked for mapping instead of
 * being operated. rebuildTargets walks the visible components and pairs each learnable one with
 * its target number; paint outlines them and mouseDown finds the one under the pointer. The pick
 * is left in drums.learnTarget in mode 1 and in the page's keyLearnTarget otherwise. Buttons that
 * change page, tab or learn mode keep working because mouseDown acts for them, and changing page
 * or tab collects the targets again.
 */
#include "editor/mainpage/LearnLayer.h"

#include "Plugin.h"
#include "editor/look/Control.h"
#include "editor/EditorContent.h"
#include "editor/look/Palette.h"

namespace drumsUI
{
LearnLayer::LearnLayer (EditorContent& page) : owner (page)
{
    setComponentID ("learn-layer");
    setWantsKeyboardFocus (true);
    setAlwaysOnTop (true);
    // Added hidden: addChildComponent does not show the layer, and the page does not own it.
    page.addChildComponent (this);
}

void LearnLayer::rebuildTargets()
{
    targets.clear();
    collect (owner);
    repaint();
}

void LearnLayer::collect (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        // A hidden component is skipped with everything inside it, so only controls on the page
        // and tab on show are collected.
        if (child == this || ! child->isVisible())
            continue;

        const bool assignable = dynamic_cast<Control*> (child) != nullptr || dynamic_cast<TempoControl*> (child) != nullptr
                                || dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
                                || dynamic_cast<juce::ComboBox*> (child) != nullptr;
        if (assignable)
        {
            // A negative number means that the control cannot be mapped; it is then searched like
            // any container.
            if (const int target = owner.learnable (child); target >= 0)
            {
                targets.push_back ({ child, target });
                // A control taken as a target is not searched further, so the slider inside a
                // Control is not listed a second time.
                continue;
            }
        }
        collect (*child);
    }
}

void LearnLayer::selectTarget (juce::Component* component, int target)
{
    selected = component;
    if (owner.learnMode == 1)
        owner.drums.learnTarget.exchange (target);
    else
        owner.keyLearnTarget = target;
    repaint();
}

void LearnLayer::clearSelection()
{
    // Only the highlight goes. The pending target numbers are kept apart from it, which is why
    // navigate sets them to -1 itself.
    selected = nullptr;
    repaint();
}

bool LearnLayer::usable (const juce::Component& component) const
{
    // isVisible reports only a component's own flag, so the parents are checked up to the page. A
    // knob on a page hidden since the last rebuildTargets is caught this way.
    for (auto* c = &component; c != nullptr && c != &owner; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

juce::Component* LearnLayer::targetContaining (juce::Component* component) const
{
    // The pointer is often over an inner part, such as a knob's slider, so the search climbs to
    // the nearest outlined parent. Disabled or hidden targets are passed over, and a null start
    // gives null.
    for (auto* c = component; c != nullptr && c != &owner; c = c->getParentComponent())
    {
        const bool outlined = std::any_of (targets.begin(), targets.end(), [c] (const Target& t) { return t.component == c; });
        if (outlined && usable (*c) && c->isEnabled())
            return c;
    }
    return nullptr;
}

bool LearnLayer::navigates (const juce::Component& component)
{
    static const juce::StringArray pages { "open-sequencer", "open-studio",     "open-fx",
                                           "open-kit-fx",    "open-modulation", "open-sample-editor" };
    const auto id = component.getComponentID();
    return dynamic_cast<const juce::Button*> (&component) != nullptr && (pages.contains (id) || id.startsWith ("tab-"));
}

void LearnLayer::navigate (juce::Button& button)
{
    // Called directly because triggerClick would only post a message, and the targets below must
    // be collected from the new page.
    if (button.onClick)
        button.onClick();

    // The targets of the page now on show; a pending choice belonged to the page before.
    rebuildTargets();
    clearSelection();
    owner.drums.learnTarget.exchange (-1);
    owner.keyLearnTarget = -1;
    owner.learnPrompt();
    toFront (true);
}

void LearnLayer::mouseDown (const juce::MouseEvent& e)
{
    // While this is set, hitTest denies the layer, and getComponentAt finds the control beneath.
    // Without it the search would return the layer itself.
    passThrough = true;
    auto* under = owner.getComponentAt (e.getEventRelativeTo (&owner).position);
    passThrough = false;

    auto& transport = owner.transport;
    if (under == &transport.keysButton)
    {
        owner.setKeyboardEnabled (false);
        return;
    }
    if (under == &transport.midiLearnButton || under == &transport.keyLearnButton)
    {
        // Pressing the button of the active mode switches learning off, and the other button
        // changes over: in mode 1, MIDI learn gives 0 and key learn gives 2.
        const int mode = under == &transport.midiLearnButton ? 1 : 2;
        owner.setLearnMode (owner.learnMode == mode ? 0 : mode);
        return;
    }
    if (under != nullptr && navigates (*under))
    {
        // The cast to a reference cannot fail here, as navigates accepts only buttons.
        navigate (dynamic_cast<juce::Button&> (*under));
        return;
    }

    auto* found = targetContaining (under);
    if (found == nullptr)
    {
        owner.learnPrompt();
        return;
    }

    const int target = owner.learnable (found);
    // A right click or Ctrl-click removes the mappings and ends learn mode. The status is set
    // last, so that this message is the one left standing.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        owner.drums.unmapTarget (target);
        owner.setLearnMode (0);
        owner.setStatus ("Removed mappings for " + owner.drums.targetName (target) + ".");
        return;
    }

    selectTarget (found, target);
    owner.learnPrompt();
    // The layer needs the focus for the next key press to arrive in its own keyPressed.
    grabKeyboardFocus();
}

bool LearnLayer::hitTest (int, int)
{
    return ! passThrough;
}

void LearnLayer::paint (juce::Graphics& g)
{
    g.setColour (mint.withAlpha (0.65f));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (4.0f), 8.0f, 2.0f);

    for (const auto& t : targets)
    {
        auto* component = t.component.get();
        if (component == nullptr || ! usable (*component) || ! component->isEnabled())
            continue;

        // A component's bounds are in its parent's coordinates, so the parent is the source of the
        // conversion to the layer's own.
        const auto area = getLocalArea (component->getParentComponent(), component->getBounds()).toFloat().reduced (0.5f);
        g.setColour (mint.withAlpha (0.07f));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (mint.withAlpha (0.7f));
        g.drawRoundedRectangle (area, 4.0f, 1.2f);
    }

    // Drawn after the outlines so that the choice lies on top. There is no test for being enabled,
    // so a chosen control that becomes disabled stays marked.
    if (auto* component = selected.get(); component != nullptr && usable (*component))
    {
        const auto area = getLocalArea (component->getParentComponent(), component->getBounds()).toFloat().expanded (2.0f);
        g.setColour (amber.withAlpha (0.2f));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (amber);
        g.drawRoundedRectangle (area, 6.0f, 2.5f);
    }
}

bool LearnLayer::keyPressed (const juce::KeyPress& key)
{
    // The layer holds the focus while learning, so keys are handed on to the page from here.
    return owner.performKey (key);
}

bool LearnLayer::keyStateChanged (bool isKeyDown)
{
    if (! isKeyDown)
        owner.releaseKeysNoLongerDown();
    // Returning false leaves the key change open to other components as well.
    return false;
}
} // namespace drumsUI
