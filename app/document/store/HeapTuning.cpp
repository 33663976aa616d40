#include "store/HeapTuning.h"

#include <cstdlib> // defines __GLIBC__ on GNU libc

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace vantor
{
void HeapTuning::mergeFreedBlocksAtOnce()
{
#if defined(__GLIBC__)
    // The largest block size kept in fast bins; nothing is kept there at 0.
    mallopt (M_MXFAST, 0);
#endif
}
} // namespace vantor
