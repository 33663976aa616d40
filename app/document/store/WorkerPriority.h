#pragma once

namespace vantor
{
/** The priority of the threads that do the show's work in the background.

    A setup is read, and the save and the exchange files are written, while the user goes on
    working, and on a busy machine their threads share a core with the message thread: a turn
    that paints a large canvas then takes up to twice as long as its own work. Their threads give
    way to it, and still run at full speed on any core nothing else wants. */
struct WorkerPriority
{
    /** Lowers the calling thread's priority below the message thread's, for good. */
    static void giveWayToTheMessageThread();

    /** The niceness a background thread runs at on Linux (the message thread runs at 0): about a
        tenth of a core that the message thread wants too. */
    static constexpr int linuxNiceness = 10;
};
} // namespace vantor
