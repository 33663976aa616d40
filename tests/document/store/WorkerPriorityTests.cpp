/*
 * On Linux, checks that ExchangeFileWriter writes on threads of its own whose niceness is
 * WorkerPriority::linuxNiceness, while the calling thread keeps its own. Every thread's niceness
 * is read from /proc before the writer exists; threads found only afterwards are counted as the
 * writer's.
 */
#include "store/ExchangeFileWriter.h"
#include "store/WorkerPriority.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#if JUCE_LINUX
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

using namespace vantor;

namespace
{
#if JUCE_LINUX
    /** Each of this process's threads by id, with its niceness as the kernel reports it. */
    std::map<int, int> nicenessOfEachThread()
    {
        // Keyed by thread id, the name of each directory under /proc/self/task; a thread whose
        // stat line ends before the niceness is left out.
        std::map<int, int> niceness;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        {
            std::ifstream stat (entry.getFile().getChildFile ("stat").getFullPathName().toStdString());
            std::string line;
            std::getline (stat, line);
            // After the name in parentheses: state, then 15 numbers, then the niceness.
            std::istringstream fields (line.substr (line.rfind (')') + 2));
            std::string field;
            // Sixteen fields are skipped, state and fifteen numbers, so the next read is the
            // niceness.
            for (int i = 0; i < 16 && fields >> field; ++i) {}
            int value = 0;
            if (fields >> value)
                niceness[entry.getFile().getFileName().getIntValue()] = value;
        }
        return niceness;
    }

    int thisThreadsId() { return static_cast<int> (syscall (SYS_gettid)); }

    TEST (WorkerPriority, TheExchangeFilesAreWrittenByThreadsThatGiveWayToTheCallingThread)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantor-priority", {});
        ASSERT_TRUE (folder.createDirectory());
        const auto before = nicenessOfEachThread();
        {
            ExchangeFileWriter writer (folder);
            writer.writeSerialised ("views.dat", juce::MemoryBlock ("views", 5), false);
            writer.writeSerialised ("slices.dat", juce::MemoryBlock ("slices", 6), false);
            writer.waitUntilIdle();
            ASSERT_TRUE (writer.hasWrittenEverything());

            // One thread a file, each still there waiting for the next write.
            int writers = 0;
            // The writer is still alive in this scope, so its threads still exist to be counted.
            for (const auto& [thread, niceness] : nicenessOfEachThread())
                if (before.count (thread) == 0)
                {
                    EXPECT_EQ (niceness, WorkerPriority::linuxNiceness) << "thread " << thread;
                    ++writers;
                }
            EXPECT_EQ (writers, 2);
        }
        // Read after the writer is destroyed; at() requires the calling thread to appear in both
        // readings.
        EXPECT_EQ (nicenessOfEachThread().at (thisThreadsId()), before.at (thisThreadsId())) << "the caller keeps its own";
        folder.deleteRecursively();
    }
#endif
}
