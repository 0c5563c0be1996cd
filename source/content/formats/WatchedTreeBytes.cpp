#include "content/formats/WatchedTreeBytes.h"

#include "content/formats/TreeBinaryWriter.h"

#include <cstring>
#include <limits>
#include <map>

namespace
{
/** Walks a tree's binary form, accepting only what the framework writes: each count in its
    shortest form, so that a node copied as it was is a node written anew byte for byte. */
class Scan
{
public:
    Scan (const juce::MemoryBlock& bytes) : data (static_cast<const juce::uint8*> (bytes.getData())), size (bytes.getSize()) {}

    size_t at = 0;

    /** A node's type and properties; false when they are not there as written. */
    bool header (int& children)
    {
        int properties = 0;
        if (! name() || ! count (properties))
            return false;
        for (int i = 0; i < properties; ++i)
        {
            int valueBytes = 0;
            if (! name() || ! count (valueBytes) || (size_t) valueBytes > size - at)
                return false;
            at += (size_t) valueBytes;
        }
        return count (children);
    }

    /** A whole node with everything below it. */
    bool skipNode()
    {
        for (juce::int64 pending = 1; pending > 0; --pending)
        {
            int children = 0;
            if (! header (children))
                return false;
            pending += children;
        }
        return true;
    }

    const juce::uint8* const data;
    const size_t size;

private:
    bool name()
    {
        const auto* end = at < size ? static_cast<const juce::uint8*> (std::memchr (data + at, 0, size - at)) : nullptr;
        if (end == nullptr)
            return false;
        at = (size_t) (end - data) + 1;
        return true;
    }

    bool count (int& value)
    {
        if (at >= size)
            return false;
        const int length = data[at];
        if (length > 4 || (size_t) length > size - at - 1 || (length > 0 && data[at + (size_t) length] == 0))
            return false;
        juce::uint32 number = 0;
        for (int i = length; i > 0; --i)
            number = (number << 8) | data[at + (size_t) i];
        if (number > (juce::uint32) std::numeric_limits<int>::max())
            return false;
        value = (int) number;
        at += (size_t) length + 1;
        return true;
    }
};

/** The positions of the changed nodes below a node, by child index. */
struct Path
{
    std::map<int, Path> below;
};

/** Copies the bytes scanned since the last copy and moves the copy on to the scan; writes the
    nodes on the path anew. */
struct Copier
{
    Scan& scan;
    juce::MemoryOutputStream& out;
    TreeBinaryWriter writer {};
    size_t from = 0;

    void upTo (size_t end)
    {
        out.write (scan.data + from, end - from);
        from = end;
    }
};

/** The node on the path written anew above the children it has, each copied or, on the path,
    written the same way. */
bool rewrite (const juce::ValueTree& node, const Path& path, Scan& scan, Copier& copier)
{
    copier.upTo (scan.at);
    int children = 0;
    if (! scan.header (children) || children != node.getNumChildren())
        return false;
    copier.writer.writeHeader (node, copier.out);
    copier.from = scan.at;

    for (int i = 0; i < children; ++i)
    {
        const auto next = path.below.find (i);
        if (next == path.below.end() ? ! scan.skipNode() : ! rewrite (node.getChild (i), next->second, scan, copier))
            return false;
    }
    return true;
}
} // namespace

WatchedTreeBytes::WatchedTreeBytes (juce::ValueTree& watched) : tree (watched)
{
    tree.addListener (this);
}

WatchedTreeBytes::~WatchedTreeBytes()
{
    tree.removeListener (this);
}

void WatchedTreeBytes::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier&)
{
    changed.push_back (node);
}

std::optional<juce::MemoryBlock> WatchedTreeBytes::bytesAfter (const juce::MemoryBlock& read) const
{
    if (reshaped)
        return std::nullopt;

    Path root;
    for (auto node : changed)
    {
        std::vector<int> indices;
        for (auto parent = node.getParent(); node != tree; node = parent, parent = node.getParent())
        {
            if (! parent.isValid())
                return std::nullopt;
            indices.push_back (parent.indexOf (node));
        }
        auto* step = &root;
        for (auto i = indices.rbegin(); i != indices.rend(); ++i)
            step = &step->below[*i];
    }

    Scan scan (read);
    if (changed.empty())
    {
        if (! scan.skipNode() || scan.at != scan.size)
            return std::nullopt;
        return read;
    }

    juce::MemoryOutputStream out (read.getSize() + 256);
    Copier copier { scan, out };
    if (! rewrite (tree, root, scan, copier) || scan.at != scan.size)
        return std::nullopt;
    copier.upTo (scan.at);
    return out.getMemoryBlock();
}
