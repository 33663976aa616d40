#include "store/WorkerPriority.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <sys/resource.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

namespace vantor
{
void WorkerPriority::giveWayToTheMessageThread()
{
#if JUCE_LINUX
    // On Linux a thread has a niceness of its own, set through its thread id. The scheduler
    // still gives it its share, so a write is never held back for long, only made to wait its
    // turn behind the window.
    setpriority (PRIO_PROCESS, static_cast<id_t> (syscall (SYS_gettid)), linuxNiceness);
#endif
    // Windows already raises a thread that a window message or input wakes; a lower class than
    // normal there would be strict, and could hold a save back for seconds while other programs
    // keep every core busy.
}
} // namespace vantor
