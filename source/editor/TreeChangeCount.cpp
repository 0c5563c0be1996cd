/*
 * Registers the counter on the watched tree object, which must outlive it, since the destructor
 * still unregisters there.
 */
#include "editor/TreeChangeCount.h"

namespace drumsUI
{
TreeChangeCount::TreeChangeCount (juce::ValueTree& watched) : tree (watched)
{
    tree.addListener (this);
}

TreeChangeCount::~TreeChangeCount()
{
    tree.removeListener (this);
}
} // namespace drumsUI
