#include "EditorCheck.h"

bool openEditorOnce (juce::AudioPluginInstance& instance, std::ostream& out)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor == nullptr)
    {
        out << "editor: the plug-in made no editor\n";
        return false;
    }

    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    // The plug-in's view attaches to the native window through the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    const auto width = editor->getWidth(), height = editor->getHeight();
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    const bool shown = width > 0 && height > 0 && picture.isValid();

    // The plug-in's view goes first, then the window that held it.
    instance.editorBeingDeleted (editor.get());
    editor.reset();

    if (! shown)
    {
        out << "editor: showed nothing\n";
        return false;
    }
    out << "editor: opened at " << width << " x " << height << ", painted, closed\n";
    return true;
}
