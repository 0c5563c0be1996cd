/*
 * Walks the tree depth-first with an explicit stack instead of recursion, testing for a stop
 * before each folder, and sorts whatever was found before returning it.
 */
#include "content/samples/CatalogueSearch.h"

#include "content/samples/SampleCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

std::vector<juce::File> findCatalogues (const juce::File& root, const std::function<bool()>& stopRequested)
{
    namespace fs = std::filesystem;

    std::vector<juce::File> found;
    std::set<fs::path> entered; // real folders, links resolved
    std::vector<fs::path> pending { fs::u8path (root.getFullPathName().toStdString()) };

    while (! pending.empty())
    {
        if (stopRequested != nullptr && stopRequested())
            break;

        const auto folder = std::move (pending.back());
        pending.pop_back();

        std::error_code error;
        const auto real = fs::canonical (folder, error);
        // A missing root or dangling link fails here and is skipped, so a missing root gives an
        // empty list; a failed insert means the real folder was already entered by another path.
        if (error || ! fs::is_directory (real, error) || error || ! entered.insert (real).second)
            continue;

        std::vector<fs::path> folders;
        // Lists the folder by the path that reached it, not its real path, so results keep any
        // links.
        for (fs::directory_iterator it (folder, fs::directory_options::skip_permission_denied, error), end;
             ! error && it != end; it.increment (error))
        {
            const auto& path = it->path();
            std::error_code statusError;
            const auto status = fs::status (path, statusError); // follows links
            if (statusError)
                continue;

            if (fs::is_directory (status))
                folders.push_back (path);
            else if (fs::is_regular_file (status) && path.filename() == SampleCatalogue::fileName)
                found.emplace_back (juce::String::fromUTF8 (path.u8string().c_str()));
        }

        // Walked in name order, so a folder reachable by two paths is always entered by the same one.
        std::sort (folders.begin(), folders.end());
        // Pushed in reverse because the stack pops from the back: a, b, c go in as c, b, a, and a
        // is entered next.
        pending.insert (pending.end(), folders.rbegin(), folders.rend());
    }

    // Walk order is not path order: the root's Library.json is met before A/Library.json but sorts
    // after it.
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compare (b.getFullPathName()) < 0;
    });
    return found;
}
