#include "store/HeapTuning.h"

#include <gtest/gtest.h>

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
TEST (HeapTuning, SmallBlocksFreedByAnotherThreadAreNotLeftForOneLaterAllocationToMerge)
{
    HeapTuning::mergeFreedBlocksAtOnce();

    // As the deferred save does with its copy of the document: made here, freed on a thread of
    // its own.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 20000; ++i)
        blocks.push_back (std::make_unique<char[]> (24 + 8 * (i % 8)));
    std::thread ([&blocks] { blocks.clear(); }).join();

    EXPECT_EQ (mallinfo2().smblks, 0u) << "freed blocks wait unmerged in fast bins";
}
#endif
