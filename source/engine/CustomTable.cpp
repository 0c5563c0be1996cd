/*
 * Gives zero for every lookup, whatever position or setting is passed.
 */
#include "engine/CustomTable.h"

namespace zevividoz
{
float CustomTable::read (double, double, float) const noexcept
{
    return 0.0f;
}
} // namespace zevividoz
