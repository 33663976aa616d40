#include "store/HeapTuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

// GNU libc only, from the version that reports its fast bins through mallinfo2. Nested: where
// __GLIBC_PREREQ is not defined, a single condition naming it does not even parse.
#if defined(__GLIBC__)
 #include <malloc.h>
 #if __GLIBC_PREREQ(2, 33)
  #define VANTOR_HEAP_COUNTS_FAST_BINS 1
 #endif
#endif

using namespace vantor;

#if defined(VANTOR_HEAP_COUNTS_FAST_BINS)
namespace
{
/** As the deferred save does with its copy of the document: small blocks made here and freed on
    a thread of its own. Exits with the number of freed blocks that still wait in fast bins
    (at most 255). */
[[noreturn]] void freeBlocksOnAnotherThreadAndExit()
{
    HeapTuning::mergeFreedBlocksAtOnce();

    // Blocks that the tests before this one left in fast bins, in any thread's heap, are merged
    // now: only what follows counts.
    malloc_trim (0);

    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 20000; ++i)
        blocks.push_back (std::make_unique<char[]> (24 + 8 * (i % 8)));
    std::thread ([&blocks] { blocks.clear(); }).join();

    const auto waiting = mallinfo2().smblks;
    if (waiting != 0)
        std::fprintf (stderr, "%zu freed blocks wait unmerged in fast bins\n", waiting);
    std::_Exit (static_cast<int> (std::min<size_t> (waiting, 255)));
}
} // namespace

// The setting is the whole process's and cannot be read back to restore it: the test makes it
// in a process of its own, so the tests after it run with the allocator as they found it.
TEST (HeapTuning, SmallBlocksFreedByAnotherThreadAreNotLeftForOneLaterAllocationToMerge)
{
    EXPECT_EXIT (freeBlocksOnAnotherThreadAndExit(), testing::ExitedWithCode (0), "");
}
#endif
