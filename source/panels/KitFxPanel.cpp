#include "panels/KitFxPanel.h"

#include "Plugin.h"

namespace drumsUI
{
KitFxPanel::KitFxPanel (Radir& radir) : drums (radir) {}

void KitFxPanel::refresh() {}
} // namespace drumsUI
