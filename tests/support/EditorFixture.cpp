/*
 * Keeps a processor and at most one editor for a test, and takes them down in a fixed order:
 * desktop window, editor, processor. Opening an editor or replacing the processor closes the old
 * window first.
 */
#include "support/EditorFixture.h"

void EditorFixture::TearDown()
{
    close();
    radir.reset();
}

Editor& EditorFixture::open (bool onScreen)
{
    close();
    editor.reset (dynamic_cast<Editor*> (radir->createEditor()));
    if (onScreen)
        shown = std::make_unique<OnDesktop> (*editor);
    return *editor;
}

void EditorFixture::close()
{
    shown.reset();
    // JUCE expects the processor to let go of its active editor before that editor is destroyed.
    if (editor != nullptr)
        radir->editorBeingDeleted (editor.get());
    editor.reset();
}

Radir& EditorFixture::replaceProcessor()
{
    close();
    radir = std::make_unique<Radir>();
    return *radir;
}

juce::Rectangle<int> EditorFixture::onPage (const juce::Component& component) const
{
    // A component's bounds are relative to its parent, so the conversion starts there.
    return editor->content.getLocalArea (component.getParentComponent(), component.getBounds());
}

bool EditorFixture::shownOnPage (const juce::Component& component) const
{
    // The walk ends at the page without testing the page's own visibility.
    for (auto* c = &component; c != nullptr && c != &editor->content; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}
