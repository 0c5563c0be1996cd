// Opens the editor of a fresh processor and writes pictures of it, for looking at the work.
//
// usage: zure_snapshot <output.png> [--size <width> <height>] [--page <0..6>] [--details <0..2>]
//                      [--voice <0..11>]
//        zure_snapshot --all <folder>
//
// --voice selects a drum first, as a click on its lane would. --all writes the window at 80 %,
// 100 % and 125 % ("editor-80.png", ...), each page at 100 % ("page-1.png" to "page-6.png") and
// the look's parts ("look.png"). --details opens the chorus, delay or reverb details of the
// effect rack on page 2 or 3.

#include "LookSheet.h"
#include "Plugin.h"
#include "editor/Editor.h"

#include <iostream>

namespace
{
bool writePng (juce::Component& component, const juce::File& file)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    const bool written = stream.openedOk() && png.writeImageToStream (image, stream);
    std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
    return written;
}

bool writeEditor (const juce::File& file, int width, int height, int page, int details = -1, int voice = 0)
{
    Radir processor;
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
    auto& editor = dynamic_cast<Editor&> (*window);
    editor.setSize (width, height);
    editor.content.select (voice, 0, false);
    editor.content.setPage (page);
    if (details >= 0)
        (page == 3 ? editor.content.kitFx.rack : editor.content.voiceFx).showDetails (details);
    editor.content.timerCallback();
    return writePng (editor, file);
}

int usage()
{
    std::cerr << "usage: zure_snapshot <output.png> [--size <width> <height>] [--page <0..6>] [--details <0..2>]\n"
                 "                     [--voice <0..11>]\n"
                 "       zure_snapshot --all <folder>\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() == 2 && args[0] == "--all")
    {
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);
        if (! folder.createDirectory())
            return usage();

        bool ok = true;
        const std::tuple<int, int, const char*> sizes[] = { { 832, 708, "80" }, { 1040, 876, "100" }, { 1300, 1086, "125" } };
        for (const auto& [w, h, percent] : sizes)
            ok = writeEditor (folder.getChildFile ("editor-" + juce::String (percent) + ".png"), w, h, 0) && ok;
        for (int page = 1; page <= 6; ++page)
            ok = writeEditor (folder.getChildFile ("page-" + juce::String (page) + ".png"), 1040, 876, page) && ok;

        LookSheet sheet;
        ok = writePng (sheet, folder.getChildFile ("look.png")) && ok;
        return ok ? 0 : 1;
    }

    if (args.isEmpty() || args[0].startsWith ("--"))
        return usage();

    int width = 1040, height = 876, page = 0, details = -1, voice = 0;
    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--size" && i + 2 < args.size())
        {
            width = args[++i].getIntValue();
            height = args[++i].getIntValue();
        }
        else if (args[i] == "--page" && i + 1 < args.size())
            page = args[++i].getIntValue();
        else if (args[i] == "--details" && i + 1 < args.size())
            details = args[++i].getIntValue();
        else if (args[i] == "--voice" && i + 1 < args.size())
            voice = args[++i].getIntValue();
        else
            return usage();
    }
    if (width < Editor::minimumWidth || height < Editor::minimumHeight || width > Editor::maximumWidth
        || height > Editor::maximumHeight || page < 0 || page > 6 || details > 2
        || (details >= 0 && page != 2 && page != 3) || voice < 0 || voice >= numVoices)
        return usage();

    return writeEditor (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]), width, height, page, details, voice) ? 0 : 1;
}
