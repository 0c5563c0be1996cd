#pragma once

#include <juce_core/juce_core.h>

/** The page that the upload server shows at "/": a self-contained HTML document (inline style and
    script, nothing fetched from elsewhere) on which the other device enters the access code, picks
    a category and drops samples, which it then sends one after another. */
const juce::String& uploadPage();
