#include "editor/Editor.h"

#include "Plugin.h"

#include <cmath>

Editor::Editor (Radir& radir)
    : juce::AudioProcessorEditor (radir), drums (radir)
{
    const int storedWidth = drums.editorWidth.load();
    const int storedHeight = drums.editorHeight.load();

    setName ("ZURE DRUMS resizable editor");
    setWantsKeyboardFocus (true);

    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    const bool hasStoredSize = storedWidth >= minimumWidth && storedHeight >= minimumHeight;
    const auto wanted = hasStoredSize ? juce::Point<int> (storedWidth, storedHeight) : juce::Point<int> (832, 708);
    const auto size = fitSize (wanted);
    setSize (size.x, size.y);
}

Editor::~Editor() = default;

juce::Point<int> Editor::fitToRoom (juce::Point<int> wanted, juce::Point<int> room, float transformFactor)
{
    const int availableWidth = juce::jmax ((int) ((float) room.x / transformFactor), minimumWidth);
    const int availableHeight = juce::jmax ((int) ((float) room.y / transformFactor), minimumHeight);

    const float r = juce::jmin ((float) (availableHeight - headerHeight) / (float) (wanted.y - headerHeight),
                                (float) availableWidth / (float) wanted.x,
                                1.0f);

    const int width = juce::jlimit (minimumWidth, maximumWidth, (int) std::nearbyint ((float) wanted.x * r));
    const int content = (int) std::nearbyint (r * (float) (wanted.y - headerHeight));
    const int height = content < minimumHeight - headerHeight ? minimumHeight
                                                              : juce::jmin (content, maximumHeight - headerHeight) + headerHeight;
    return { width, height };
}

juce::Point<int> Editor::fitSize (juce::Point<int> wanted) const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return wanted;

    const auto transform = getTransform();
    const float determinant = transform.mat00 * transform.mat11 - transform.mat01 * transform.mat10;
    const float factor = juce::jmax (std::sqrt (std::abs (determinant)), 0.5f);

    const auto area = display->userArea;
    juce::Point<int> room (area.getWidth() - 48, area.getHeight() - 130);

    if (getPeer() != nullptr && isShowing())
    {
        const auto p = getScreenPosition();
        room = { juce::jmin (room.x, area.getRight() - p.x - 24), juce::jmin (room.y, area.getBottom() - p.y - 48) };
    }

    return fitToRoom (wanted, room, factor);
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101920));
}

void Editor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= headerHeight)
        return;

    scale = juce::jmin ((float) w / (float) designWidth, (float) (h - headerHeight) / (float) designHeight);
    drums.editorWidth.exchange (w);
    drums.editorHeight.exchange (h);
}
