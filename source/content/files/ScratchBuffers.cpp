/*
 * Moves buffers between the lender's spare list and the leases under the lender's lock; a write
 * touches just the lease's own buffer and takes no lock.
 */
#include "content/files/ScratchBuffers.h"

ScratchBuffers::Lease::Lease (ScratchBuffers& lenderToUse)
    : lender (lenderToUse)
{
    const std::scoped_lock taking (lender.lock);
    if (! lender.spare.empty())
    {
        buffer = std::move (lender.spare.back());
        lender.spare.pop_back();
    }
    // Drops the earlier lease's bytes but keeps the capacity they grew.
    buffer.clear();
}

ScratchBuffers::Lease::~Lease()
{
    // Giving back needs room in the list; without it the buffer is simply freed.
    try
    {
        const std::scoped_lock giving (lender.lock);
        lender.spare.push_back (std::move (buffer));
    }
    catch (const std::bad_alloc&)
    {
    }
}

bool ScratchBuffers::Lease::write (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    buffer.insert (buffer.end(), bytes, bytes + size);
    return true;
}
