// Opens the editor of a fresh processor and writes pictures of it, for looking at the work.
//
// usage: zure_snapshot <output.png> [--size <width> <height>] [--page <0..6>] [--details <0..2>]
//                      [--voice <0..11>] [--preset <0..47>] [--resolution <0..2>] [--bars <1..8>]
//                      [--tab <0..3>] [--step <0..255>] [--sample [<zoom 1..16>]] [--browser <1..2>]
//                      [--learn <1..2>] [--user <0..99>] [--pads <1..2>] [--random <-1..15>]
//        zure_snapshot <output.png> --maps
//        zure_snapshot <output.png> --piano
//        zure_snapshot --all <folder>
//
// --voice selects a drum first, as a click on its lane would. --preset loads a factory preset
// with its pattern and shows a playhead on its fifth step. --resolution and --bars then change
// the grid and the bar count as a choice in the grid toolbar does, moving and repeating the hits. --all writes the window at 80 %, 100 %
// and 125 % ("editor-80.png", ...), the same with factory preset 1 ("pattern-80.png", ...), each
// page at 100 % ("page-1.png" to "page-6.png"), the sample editor with a sample at each size,
// whole and zoomed in ("sample-80.png", "sample-80-zoom.png", ...) and the look's parts
// ("look.png"). --details opens the chorus, delay or reverb details of the effect rack on page 2
// or 3. --tab shows an inspector tab (3: Step details) and --step selects a step; --all also
// writes the four tabs with factory preset 1 at 100 % ("inspector-0.png" to "inspector-3.png").
// --sample gives the selected drum a generated stereo sample, trimmed, and shows the sample
// editor with its waveform at the zoom (1 when left out) from the start trim. --browser 1 shows
// the sample browser over a small generated catalogue, 2 the upload page over it with its server
// running on the loopback interface; --all writes both at each size ("browser-80.png",
// "transfer-80.png", ...). --learn turns on MIDI
// learn (1) or Key learn (2, with Keys on); --all adds MIDI learn on the grid ("learn-80.png", ...)
// and Key learn on the sound studio ("learn-page-1.png"). --maps draws the mapping window's list
// with a few MIDI assignments; --all adds it as "maps.png".
// --user saves that many User presets and shows the preset browser's User list; --all adds it on
// page 4 with six presets ("presets-user.png") and with none ("presets-empty.png").
// --pads opens the drum pad panel (2: in its MIDI learn with a pad picked); --all adds it at
// the three sizes with factory preset 1 ("pads-80.png", ...) and learning ("pads-learn.png").
// --piano draws the on-screen piano; --all adds it as "piano.png". --random clicks "Random" with a
// fixed seed in the given style (-1: all styles) after the options above it. --help opens the guide
// (2: scrolled to its end); --all adds it at the three sizes ("help-80.png", ...) and scrolled to
// its end at 100 % ("help-end.png").

#include "BrowserPictures.h"
#include "LookSheet.h"
#include "Plugin.h"
#include "editor/Editor.h"
#include "editor/MappingPanel.h"
#include "editor/ZurePianoPanel.h"

#include <iostream>
#include <optional>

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

/** What a picture shows; sampleZoom 0 leaves the drum without a sample. */
struct Picture
{
    int width = 1040, height = 876, page = 0, details = -1, voice = 0, preset = -1, resolution = -1, bars = 0, tab = -1,
        step = 0, learn = 0, sampleZoom = 0, browser = 0, userPresets = -1, pads = 0, random = -2, help = 0;
};

/** Saves that many User presets of the current kit, with names a musician might give them. */
void saveUserPresets (Radir& processor, int count)
{
    const juce::StringArray names { "Night Shift", "Dusty Breaks", "Warehouse 4am", "Tape Swing", "Glass Room",
                                    "Low Rider", "Paper Snares", "Halftime Heat" };
    for (int i = 0; i < count; ++i)
        processor.saveUserPreset (-1, names[i % names.size()] + (i < names.size() ? juce::String() : " " + juce::String (i / names.size() + 1)));
}

/** A second and a half of a stereo drum hit: a falling tone with a noisy attack, wider on the right. */
std::shared_ptr<const DrumSample> generatedHit()
{
    constexpr double rate = 48000.0;
    constexpr int frames = 72000;
    juce::AudioBuffer<float> audio (2, frames);
    juce::Random random (11);
    double phase = 0.0;
    for (int f = 0; f < frames; ++f)
    {
        const double t = f / rate;
        phase += juce::MathConstants<double>::twoPi * (55.0 + 140.0 * std::exp (-t * 30.0)) / rate;
        const float tone = (float) (std::sin (phase) * std::exp (-t * 3.0));
        const float noise = (float) std::exp (-t * 40.0) * (random.nextFloat() * 2.0f - 1.0f);
        audio.setSample (0, f, 0.8f * tone + 0.3f * noise);
        audio.setSample (1, f, 0.7f * tone - 0.4f * noise);
    }
    juce::String error;
    return DrumSample::create (std::move (audio), rate, "Generated stereo hit.wav", error);
}

/** Gives the voice the generated sample, trimmed, and shows it in the sample editor. */
void showSample (Radir& processor, Editor& editor, int voice)
{
    processor.installSample (voice, generatedHit());
    for (const auto& [field, value] : { std::pair<const char*, float> { "sampleStart", 0.02f }, { "sampleEnd", 0.7f } })
    {
        auto* parameter = processor.parameters.getParameter (Radir::id (voice, field));
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    editor.content.sampleEditor.setVoice (voice);
}

bool writeEditor (const juce::File& file, const Picture& picture)
{
    std::optional<browserPictures::TestLibrary> library;
    if (picture.browser > 0)
        library.emplace();
    Radir processor;
    if (picture.preset >= 0)
    {
        processor.loadFactoryPreset (picture.preset, true, true);
        processor.currentStep = 4;
        processor.transportStep = 4;
    }
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
    auto& editor = dynamic_cast<Editor&> (*window);
    editor.setSize (picture.width, picture.height);
    editor.content.select (picture.voice, 0, false);
    if (picture.resolution >= 0)
        editor.content.changeGridResolution (picture.resolution);
    if (picture.bars > 0)
        editor.content.changePatternBars (picture.bars);
    editor.content.select (picture.voice, picture.step, false);
    if (picture.tab >= 0)
        editor.content.inspector.tabButtons[(size_t) picture.tab].onClick();
    if (picture.sampleZoom > 0)
        showSample (processor, editor, picture.voice);
    if (picture.random >= -1)
    {
        editor.content.toolbar.randomStyle = picture.random;
        editor.content.random.setSeed (7);
        editor.content.generatePattern();
    }
    // The command line numbers the pages in their order, checked to lie in 0..6.
    editor.content.setPage (picture.sampleZoom > 0 ? MainPage::sampleEditor : static_cast<MainPage> (picture.page));
    if (picture.userPresets >= 0)
    {
        saveUserPresets (processor, picture.userPresets);
        editor.content.presets.userTab.onClick();
    }
    if (picture.details >= 0)
        (picture.page == 3 ? editor.content.kitFx.rack : editor.content.voiceFx).showDetails (picture.details);
    if (picture.learn > 0)
        editor.content.setLearnMode (picture.learn);
    if (picture.browser > 0)
        browserPictures::show (editor, picture.browser == 2);
    editor.content.timerCallback();
    if (picture.sampleZoom > 1)
        editor.content.sampleEditor.waveform.setZoom (picture.sampleZoom);
    if (picture.pads > 0)
    {
        editor.toggleDrumPads();
        if (picture.pads == 2)
        {
            editor.pads->learnButton.onClick();
            editor.pads->chooseLearn (processor.hitTarget (3));
        }
    }
    if (picture.help > 0)
    {
        editor.content.showHelp();
        if (picture.help == 2)
            editor.content.help->guideView.setViewPosition (0, editor.content.help->guide.getHeight());
    }
    const bool written = writePng (editor, file);
    processor.editorBeingDeleted (window.get());
    return written;
}

bool writeMappings (const juce::File& file)
{
    Radir processor;
    processor.midiMap[(size_t) (9 * 256 + 128 + 36)] = processor.hitTarget (0);
    processor.midiMap[7] = processor.parameterIndex ("master");
    processor.midiMap[128 + 60] = processor.actionTarget (Radir::Action::restart);

    drumsUI::Look look;
    drumsUI::MappingPanel panel (processor);
    panel.setLookAndFeel (&look);
    panel.setSize (660, 460);
    panel.list.selectRow (1);
    const bool written = writePng (panel, file);
    panel.setLookAndFeel (nullptr);
    return written;
}

bool writePiano (const juce::File& file)
{
    ZurePianoEvents events;
    ZurePianoPanel panel (events);
    return writePng (panel, file);
}

int usage()
{
    std::cerr << "usage: zure_snapshot <output.png> [--size <width> <height>] [--page <0..6>] [--details <0..2>]\n"
                 "                     [--voice <0..11>] [--preset <0..47>] [--resolution <0..2>] [--bars <1..8>]\n"
                 "                     [--tab <0..3>] [--step <0..255>] [--sample [<zoom 1..16>]] [--browser <1..2>]\n"
                 "                     [--learn <1..2>] [--user <0..99>] [--pads <1..2>] [--random <-1..15>]\n"
                 "                     [--help <1..2>]\n"
                 "       zure_snapshot <output.png> --maps\n"
                 "       zure_snapshot <output.png> --piano\n"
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
        {
            ok = writeEditor (folder.getChildFile ("editor-" + juce::String (percent) + ".png"), { w, h }) && ok;
            Picture pattern { w, h };
            pattern.preset = 1;
            ok = writeEditor (folder.getChildFile ("pattern-" + juce::String (percent) + ".png"), pattern) && ok;
            Picture learning { w, h };
            learning.learn = 1;
            ok = writeEditor (folder.getChildFile ("learn-" + juce::String (percent) + ".png"), learning) && ok;
            Picture guide { w, h };
            guide.help = 1;
            ok = writeEditor (folder.getChildFile ("help-" + juce::String (percent) + ".png"), guide) && ok;
            Picture pads { w, h };
            pads.preset = 1;
            pads.pads = 1;
            ok = writeEditor (folder.getChildFile ("pads-" + juce::String (percent) + ".png"), pads) && ok;
        }
        for (int page = 1; page <= 6; ++page)
            ok = writeEditor (folder.getChildFile ("page-" + juce::String (page) + ".png"), { 1040, 876, page }) && ok;
        for (int tab = 0; tab < 4; ++tab)
        {
            Picture inspector;
            inspector.preset = 1;
            inspector.voice = 3;
            inspector.step = 4;
            inspector.tab = tab;
            ok = writeEditor (folder.getChildFile ("inspector-" + juce::String (tab) + ".png"), inspector) && ok;
        }
        Picture keyLearn { 1040, 876, 1 };
        keyLearn.learn = 2;
        ok = writeEditor (folder.getChildFile ("learn-page-1.png"), keyLearn) && ok;
        ok = writeMappings (folder.getChildFile ("maps.png")) && ok;
        for (const auto& [w, h, percent] : sizes)
            for (int zoom : { 1, 8 })
            {
                Picture sample { w, h, 6 };
                sample.voice = 1;
                sample.sampleZoom = zoom;
                ok = writeEditor (folder.getChildFile ("sample-" + juce::String (percent) + (zoom > 1 ? "-zoom" : "") + ".png"), sample) && ok;
            }
        for (const auto& [w, h, percent] : sizes)
            for (int shown : { 1, 2 })
            {
                Picture browser { w, h };
                browser.browser = shown;
                ok = writeEditor (folder.getChildFile ((shown == 1 ? "browser-" : "transfer-") + juce::String (percent) + ".png"), browser) && ok;
            }

        for (const auto& [count, name] : { std::pair (6, "presets-user.png"), std::pair (0, "presets-empty.png") })
        {
            Picture presets { 1040, 876, 4 };
            presets.userPresets = count;
            ok = writeEditor (folder.getChildFile (name), presets) && ok;
        }
        Picture guideEnd;
        guideEnd.help = 2;
        ok = writeEditor (folder.getChildFile ("help-end.png"), guideEnd) && ok;
        Picture padLearn;
        padLearn.pads = 2;
        ok = writeEditor (folder.getChildFile ("pads-learn.png"), padLearn) && ok;
        ok = writePiano (folder.getChildFile ("piano.png")) && ok;

        LookSheet sheet;
        ok = writePng (sheet, folder.getChildFile ("look.png")) && ok;
        return ok ? 0 : 1;
    }

    if (args.isEmpty() || args[0].startsWith ("--"))
        return usage();

    if (args.size() == 2 && args[1] == "--maps")
        return writeMappings (juce::File::getCurrentWorkingDirectory().getChildFile (args[0])) ? 0 : 1;
    if (args.size() == 2 && args[1] == "--piano")
        return writePiano (juce::File::getCurrentWorkingDirectory().getChildFile (args[0])) ? 0 : 1;

    Picture picture;
    for (int i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--size" && i + 2 < args.size())
        {
            picture.width = args[++i].getIntValue();
            picture.height = args[++i].getIntValue();
        }
        else if (args[i] == "--page" && i + 1 < args.size())
            picture.page = args[++i].getIntValue();
        else if (args[i] == "--details" && i + 1 < args.size())
            picture.details = args[++i].getIntValue();
        else if (args[i] == "--voice" && i + 1 < args.size())
            picture.voice = args[++i].getIntValue();
        else if (args[i] == "--preset" && i + 1 < args.size())
            picture.preset = args[++i].getIntValue();
        else if (args[i] == "--resolution" && i + 1 < args.size())
            picture.resolution = args[++i].getIntValue();
        else if (args[i] == "--bars" && i + 1 < args.size())
            picture.bars = args[++i].getIntValue();
        else if (args[i] == "--tab" && i + 1 < args.size())
            picture.tab = args[++i].getIntValue();
        else if (args[i] == "--user" && i + 1 < args.size())
            picture.userPresets = args[++i].getIntValue();
        else if (args[i] == "--step" && i + 1 < args.size())
            picture.step = args[++i].getIntValue();
        else if (args[i] == "--learn" && i + 1 < args.size())
            picture.learn = args[++i].getIntValue();
        else if (args[i] == "--sample")
            picture.sampleZoom = i + 1 < args.size() && ! args[i + 1].startsWith ("--") ? args[++i].getIntValue() : 1;
        else if (args[i] == "--browser" && i + 1 < args.size())
            picture.browser = args[++i].getIntValue();
        else if (args[i] == "--pads" && i + 1 < args.size())
            picture.pads = args[++i].getIntValue();
        else if (args[i] == "--random" && i + 1 < args.size())
            picture.random = args[++i].getIntValue();
        else if (args[i] == "--help" && i + 1 < args.size())
            picture.help = args[++i].getIntValue();
        else
            return usage();
    }
    const auto& p = picture;
    if (p.width < Editor::minimumWidth || p.height < Editor::minimumHeight || p.width > Editor::maximumWidth
        || p.height > Editor::maximumHeight || p.page < 0 || p.page > 6 || p.details > 2
        || (p.details >= 0 && p.page != 2 && p.page != 3) || p.voice < 0 || p.voice >= numVoices
        || p.preset < -1 || p.preset > 47 || p.resolution < -1 || p.resolution > 2 || p.bars < 0 || p.bars > 8
        || p.tab < -1 || p.tab > 3 || p.step < 0 || p.step > 255 || p.learn < 0 || p.learn > 2
        || p.sampleZoom < 0 || p.sampleZoom > 16 || p.browser < 0 || p.browser > 2 || p.userPresets < -1 || p.userPresets > 99
        || p.pads < 0 || p.pads > 2 || p.random < -2 || p.random > 15 || p.help < 0 || p.help > 2)
        return usage();

    return writeEditor (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]), picture) ? 0 : 1;
}
