#pragma once

namespace vantor
{
/** How the program asks the C library's allocator to keep its heap.

    A large show is copied for every deferred save on the message thread and freed by the save's
    own thread, a million small blocks each time. GNU libc keeps small freed blocks aside
    unmerged ("fast bins") and merges all of them at once in whichever allocation next runs short
    of room: that allocation, somewhere on the message thread, then stalls for tens of
    milliseconds. Without fast bins every block is merged as it is freed, on the thread that
    frees it; the per-thread cache in front of them keeps small allocations as fast. Other C
    libraries merge as they go already. */
struct HeapTuning
{
    /** Asks for freed blocks to be merged as they are freed; call once, early in main. */
    static void mergeFreedBlocksAtOnce();
};
} // namespace vantor
