#pragma once

#include "editor/Editor.h"

/** What the snapshot tool shows of the sample editor's browser. */
namespace browserPictures
{
/** Points the sample library and the browse history at a fresh temporary folder holding a small
    catalogue of two collections (empty files: the pictures play nothing); the folder goes with
    the object. */
class TestLibrary
{
public:
    TestLibrary();
    ~TestLibrary();

private:
    juce::TemporaryFile folder;
};

/** Opens the sample editor's browser for the editor's voice on all drums with one favourite;
    with transfer, also the upload page, its server running on the loopback interface alone. */
void show (Editor&, bool transfer);
} // namespace browserPictures
