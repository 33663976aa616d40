// The exchange-file watcher: what makes it read, what it hands on, and where it looks.

#include "ExchangeFiles.h"
#include "keys/DocumentIds.h"
#include "io/BoundedValueTreeReader.h"
#include "io/FileTimes.h"
#include "exchange/FileWatcher.h"
#include "TemporaryHome.h"
#include "exchange/VantorData.h"
#include "QuickLibraryWatchers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cstdio>
#endif

using namespace vantor;

namespace
{
/** Collects the trees a watcher hands on, and waits for them. */
class TreeCollector
{
public:
    // The returned callback runs on the watcher's thread. It decodes outside the lock, holds the
    // mutex only to store the tree, and wakes any waitFor. It captures this, so the collector must
    // outlive every call.
    std::function<void (const void*, size_t)> callback()
    {
        return [this] (const void* data, size_t numBytes)
        {
            const auto tree = BoundedValueTreeReader::read (data, numBytes);
            const std::lock_guard<std::mutex> lock (mutex);
            trees.push_back (tree);
            changed.notify_all();
        };
    }

    /** Waits until `count` trees arrived; false on timeout. */
    bool waitFor (size_t count, int milliseconds = 5000)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate form returns at once if enough trees have already arrived, and it ignores
        // spurious wakeups. The result is true once count is reached and false when the time runs
        // out.
        return changed.wait_for (lock, std::chrono::milliseconds (milliseconds), [&] { return trees.size() >= count; });
    }

    size_t count()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return trees.size();
    }

    juce::ValueTree last()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Returns an invalid tree when nothing has arrived yet, so a test can call isValid on it
        // safely.
        return trees.empty() ? juce::ValueTree() : trees.back();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<juce::ValueTree> trees;
};

void setModificationTimeMs (const juce::File& file, juce::int64 milliseconds)
{
    // An ASSERT inside a void helper ends only the helper; the calling test carries on.
    ASSERT_TRUE (ExchangeFiles::setModificationTimeMs (file, milliseconds));
}

juce::int64 modificationTimeMs (const juce::File& file)
{
    return FileTimes::getModificationTimeMs (file);
}

/** A few polls of a watcher with a 10 ms interval. */
/** Replaces the file with the tree's bytes already carrying the given modification time: the
    content is staged beside it and renamed into place, so the watcher never sees the new
    content with the time of the write. */
void replaceWithBytesAndTime (const juce::File& file, const juce::MemoryBlock& bytes, juce::int64 milliseconds)
{
    // The staged copy sits in the same directory as the file, so moving it into place is a rename
    // rather than a copy.
    const auto staged = file.getSiblingFile (file.getFileName() + ".staged");
    ASSERT_TRUE (staged.replaceWithData (bytes.getData(), bytes.getSize()));
    // The time is set before the move, so the file appears with its final content and final time
    // together.
    ASSERT_TRUE (ExchangeFiles::setModificationTimeMs (staged, milliseconds));
    ASSERT_TRUE (staged.moveFileTo (file));
}

void replaceWithTime (const juce::File& file, const juce::ValueTree& tree, juce::int64 milliseconds)
{
    replaceWithBytesAndTime (file, ExchangeFiles::toBytes (tree), milliseconds);
}

void letItPoll()
{
    // 80 ms covers about eight polls at the 10 ms interval. Tests use it where nothing should
    // arrive, so it only shows that no read happened within that window.
    juce::Thread::sleep (80);
}

class FileWatcherTest : public testing::Test
{
protected:
    FileWatcherTest()
    {
        // The callback and the 10 ms interval are set before any test calls start.
        watcher.callback = collector.callback();
        watcher.setPollInterval (10);
    }

    juce::ValueTree sequencesWith (const juce::String& name)
    {
        // Only the name varies between writes, so a collected tree shows which write was read.
        return ExchangeFiles::sequences ({ ExchangeFiles::sequence (name, 1, { { 1 } }) });
    }

    // The member order matters. The home is set before the watcher's path is computed, and the
    // watcher is declared last, so it is destroyed first, before the collector its callback
    // captures.
    TemporaryHome home;
    TreeCollector collector;
    FileWatcher watcher { ExchangeFiles::fileFor ("sequences") };
};

TEST_F (FileWatcherTest, ReadsAFileCreatedAfterItStarted)
{
    watcher.start();
    letItPoll();
    // No file exists yet, so the polls must hand nothing on.
    EXPECT_EQ (collector.count(), 0u);

    ExchangeFiles::write (sequencesWith ("First"), "sequences");
    ASSERT_TRUE (collector.waitFor (1));
    EXPECT_TRUE (collector.last().isEquivalentTo (sequencesWith ("First")));
}

TEST_F (FileWatcherTest, ReadsAgainOnlyWhenTheModificationTimeGrows)
{
    const auto file = ExchangeFiles::fileFor ("sequences");
    ExchangeFiles::write (sequencesWith ("First"), "sequences");
    const auto firstTime = modificationTimeMs (file);
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));

    // The content is new but the time is exactly firstTime, so this must not be read.
    replaceWithTime (file, sequencesWith ("Second"), firstTime);
    letItPoll();
    EXPECT_EQ (collector.count(), 1u) << "a replacement with the same time is not read";

    setModificationTimeMs (file, firstTime - 5000);
    letItPoll();
    EXPECT_EQ (collector.count(), 1u) << "nor one with an earlier time";

    // Only a later time triggers a read. The watcher then picks up the "Second" content that the
    // ignored replacement left behind.
    setModificationTimeMs (file, firstTime + 5);
    ASSERT_TRUE (collector.waitFor (2)) << "a time 5 ms later is";
    EXPECT_EQ (collector.last().getChild (0)[DocumentIds::name].toString(), "Second");

    // The content is identical to what was last read, so this read shows that the decision rests
    // on the time alone.
    replaceWithTime (file, sequencesWith ("Second"), firstTime + 10);
    ASSERT_TRUE (collector.waitFor (3)) << "identical content with a later time is read again";
}

// The watcher reads into storage it keeps from read to read (more than a megabyte is read in
// parts): a smaller file after a larger one is handed on alone, without the rest of the larger.
TEST_F (FileWatcherTest, HandsOnEachFileAloneAfterALargerOne)
{
    const auto file = ExchangeFiles::fileFor ("sequences");
    // 150000 repeats of a 10-character string make 1,500,000 characters, above the 1,048,576 bytes
    // checked below.
    const auto large = sequencesWith (juce::String::repeatedString ("long name ", 150000));
    ExchangeFiles::write (large, "sequences");
    ASSERT_GT (file.getSize(), juce::int64 (1) << 20);
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));
    EXPECT_TRUE (collector.last().isEquivalentTo (large));

    // The small file must come back equivalent on its own, with no bytes from the large one after
    // its end.
    replaceWithTime (file, sequencesWith ("Small"), modificationTimeMs (file) + 10);
    ASSERT_TRUE (collector.waitFor (2));
    EXPECT_TRUE (collector.last().isEquivalentTo (sequencesWith ("Small")));
}

TEST_F (FileWatcherTest, IgnoresDeletionAndDirectories)
{
    ExchangeFiles::write (sequencesWith ("First"), "sequences");
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));

    // A deleted file, and then a directory at the same path, must not produce any callback.
    ExchangeFiles::fileFor ("sequences").deleteFile();
    ExchangeFiles::fileFor ("sequences").createDirectory();
    letItPoll();
    EXPECT_EQ (collector.count(), 1u);
}

TEST_F (FileWatcherTest, ReadsAgainAfterARestart)
{
    ExchangeFiles::write (sequencesWith ("First"), "sequences");
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));
    watcher.stop();
    watcher.start();
    // After stop and start the unchanged file is handed on a second time, so the last-seen time
    // does not survive a restart.
    ASSERT_TRUE (collector.waitFor (2));
}

struct DamageCase
{
    const char* name;
    // Maps the good file's bytes to damaged ones. The name also becomes the test's parameter name.
    std::function<juce::MemoryBlock (juce::MemoryBlock)> damage;
};

class DamagedFileTest : public FileWatcherTest, public testing::WithParamInterface<DamageCase>
{
};

TEST_P (DamagedFileTest, HandsOnAnInvalidTree)
{
    const auto good = ExchangeFiles::toBytes (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1, 2, 3 }, { 4 } }) }));
    ExchangeFiles::writeBytes (GetParam().damage (good), "sequences");
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));
    // A damaged file is not skipped silently: the callback runs once, and what it hands on reads
    // as an invalid tree.
    EXPECT_FALSE (collector.last().isValid());
}

INSTANTIATE_TEST_SUITE_P (
    Damage, DamagedFileTest,
    testing::Values (
        DamageCase { "Truncated", [] (juce::MemoryBlock bytes) { bytes.setSize (bytes.getSize() / 2); return bytes; } },
        DamageCase { "Garbage", [] (juce::MemoryBlock) { return juce::MemoryBlock ("not a tree at all", 17); } },
        DamageCase { "HugeChildCount",
                     [] (juce::MemoryBlock)
                     {
                         // "sequences", no properties, then a claim of 2^31 - 1 children.
                         juce::MemoryOutputStream out;
                         out.writeString ("sequences");
                         out.writeCompressedInt (0);
                         out.writeCompressedInt (0x7fffffff);
                         return out.getMemoryBlock();
                     } },
        DamageCase { "TrailingBytes", [] (juce::MemoryBlock bytes) { bytes.append ("xyz", 3); return bytes; } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (FileWatcherTest, RefusesFilesBeyondTheSizeLimit)
{
    // The block is zero-filled and one byte over maxFileSize. It is still handed on once, as
    // something that reads invalid.
    juce::MemoryBlock big (static_cast<size_t> (FileWatcher::maxFileSize) + 1, true);
    ExchangeFiles::writeBytes (big, "sequences");
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));
    EXPECT_FALSE (collector.last().isValid());
}

TEST (ExchangeFileLocation, IsUnderDocumentsVantorPreferences)
{
    TemporaryHome home;
    // The exchange file for a name lies under the home at Documents/Vantor/preferences/<name>.dat.
    EXPECT_EQ (FileWatcher::getExchangeFile ("slices"),
               home.getHome().getChildFile ("Documents/Vantor/preferences/slices.dat"));
}

/** Replaces a file the way the program's writer does: a rename over the target, tried again a
    few times 100 ms apart. Windows refuses to rename over a file that is open at that moment,
    whatever its share modes, so a reader must only ever keep the file open for the moment of
    its read: the retries must then always get through. */
bool renameOver (const juce::File& source, const juce::File& target)
{
    // There are five attempts, with a 100 ms sleep after each failure, so the function gives up
    // after about 500 ms.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
#if JUCE_WINDOWS
        // MOVEFILE_REPLACE_EXISTING lets the move replace an existing target.
        if (MoveFileExW (source.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                         MOVEFILE_REPLACE_EXISTING))
            return true;
#else
        // On POSIX, rename replaces an existing target in a single step.
        if (std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
            return true;
#endif
        juce::Thread::sleep (100);
    }
    return false;
}

TEST_F (FileWatcherTest, NeverStopsTheProgramReplacingTheFileItReads)
{
    const auto target = ExchangeFiles::fileFor ("sequences");
    ExchangeFiles::write (sequencesWith ("Start"), "sequences");
    // A 1 ms poll makes the watcher's reads overlap the renames as often as possible.
    watcher.setPollInterval (1);
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));

    // The watcher reads after every replacement (each one is a newer file), so its reads and the
    // renames overlap again and again.
    constexpr int replacements = 150;
    // Starting 1000 ms past the current time keeps every replacement newer. Replacement i gets
    // firstTime + 10·i, so the last one gets firstTime + 1490.
    const auto firstTime = modificationTimeMs (target) + 1000;
    int refused = 0;
    for (int i = 0; i < replacements; ++i)
    {
        const auto next = target.getSiblingFile ("next.tmp");
        const auto bytes = ExchangeFiles::toBytes (sequencesWith ("Edit " + juce::String (i)));
        ASSERT_TRUE (next.replaceWithData (bytes.getData(), bytes.getSize()));
        ASSERT_TRUE (ExchangeFiles::setModificationTimeMs (next, firstTime + i * 10));
        // refused counts only renames that failed all five attempts.
        if (! renameOver (next, target))
            ++refused;
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }
    EXPECT_EQ (refused, 0);

    const auto finalTree = sequencesWith ("Edit " + juce::String (replacements - 1));
    // Waits up to 500 × 10 ms, or 5 s, for the last edit. It is a loop rather than an ASSERT so
    // that stop below always runs before the final check.
    for (int wait = 0; wait < 500 && ! collector.last().isEquivalentTo (finalTree); ++wait)
        juce::Thread::sleep (10);
    watcher.stop();
    EXPECT_TRUE (collector.last().isEquivalentTo (finalTree));
}

#if ! JUCE_WINDOWS
class UnresolvedHomeTest : public testing::TestWithParam<const char*>
{
};

TEST_P (UnresolvedHomeTest, WatchesNothing)
{
    TemporaryHome home;
    // Where a watcher without a Documents folder would otherwise look: relative to the
    // working directory, a folder any user could create.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    // With the temporary home as working directory, any relative lookup would land on the planted
    // fallback file.
    home.getHome().setAsCurrentWorkingDirectory();
    const auto fallback = home.getHome().getChildFile ("Vantor/preferences/sequences.dat");
    fallback.getParentDirectory().createDirectory();
    const auto bytes = ExchangeFiles::toBytes (ExchangeFiles::sequences ({}));
    fallback.replaceWithData (bytes.getData(), bytes.getSize());

    // Each parameter value is either empty or a relative path, so HOME names no absolute home.
    setenv ("HOME", GetParam(), 1);
    // Both lookups must return a default File rather than a relative path.
    EXPECT_EQ (FileWatcher::getDocumentsFolder(), juce::File());
    EXPECT_EQ (FileWatcher::getExchangeFile ("sequences"), juce::File());

    TreeCollector collector;
    FileWatcher watcher (FileWatcher::getExchangeFile ("sequences"));
    watcher.callback = collector.callback();
    watcher.setPollInterval (10);
    // The watcher is given the default File; the planted fallback must never be handed on.
    watcher.start();
    letItPoll();
    watcher.stop();
    EXPECT_EQ (collector.count(), 0u);

    // There is no ASSERT in this test, so this restore always runs, even after a failed
    // expectation.
    setenv ("HOME", home.getHome().getFullPathName().toRawUTF8(), 1);
    previousDirectory.setAsCurrentWorkingDirectory();
}

INSTANTIATE_TEST_SUITE_P (Homes, UnresolvedHomeTest, testing::Values ("", "Documents", "relative/home"));
#else
TEST (ExchangeFileLocation, FollowsARedirectedDocumentsFolderWithAnyLetters)
{
    TemporaryHome home;
    // On Windows the Documents folder comes from the temporary home, and its path contains the
    // name given as UTF-8 escapes.
    const auto documents = FileWatcher::getDocumentsFolder();
    EXPECT_EQ (documents, home.getHome().getChildFile ("Documents"));
    EXPECT_TRUE (documents.getFullPathName().contains (juce::CharPointer_UTF8 ("Zo\xc3\xab")));

    TreeCollector collector;
    FileWatcher watcher (FileWatcher::getExchangeFile ("views"));
    watcher.callback = collector.callback();
    watcher.setPollInterval (10);
    ExchangeFiles::write (ExchangeFiles::views ({ ExchangeFiles::view ("Wide", 1, { 7 }) }), "views");
    watcher.start();
    ASSERT_TRUE (collector.waitFor (1));
    EXPECT_TRUE (collector.last().isValid());
}
#endif

/** The whole chain: the library-wide watchers fill the lists that plugin instances read. */
class WatchedDataTest : public testing::Test
{
protected:
    // A minimal VantorData subclass. The tests below show that a live instance starts the shared
    // watchers and that the last one to go stops them.
    class Instance : public VantorData
    {
    public:
        void rebuild() override {}
    };

    static bool waitUntil (const std::function<bool()>& condition)
    {
        // Polls up to 500 × 5 ms, or 2.5 s, then returns the condition's final value.
        for (int i = 0; i < 500 && ! condition(); ++i)
            juce::Thread::sleep (5);
        return condition();
    }

    QuickLibraryWatchers quickWatchers { 10 };
    TemporaryHome home;
};

TEST_F (WatchedDataTest, PublishesFilesAndFollowsAReplacement)
{
    ExchangeFiles::write (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("S", 1, { { 1 } }) }), "sequences");
    ExchangeFiles::write (ExchangeFiles::slices ({ ExchangeFiles::slice (1, ExchangeFiles::rectPath ({ 0, 0, 5, 5 })) }), "slices");
    {
        Instance instance;
        // Both lists are filled by the shared watchers, with no call from the test.
        ASSERT_TRUE (waitUntil ([] { return VantorData::getNumSequences() == 1 && VantorData::getSlice (1).has_value(); }));
        // With no views file present, the views list stays empty.
        EXPECT_EQ (VantorData::getNumViews(), 0) << "no views file: nothing read";

        const auto file = ExchangeFiles::fileFor ("sequences");
        const auto before = modificationTimeMs (file);
        // before + 1 makes this replacement newer, so it is read.
        replaceWithTime (file, ExchangeFiles::sequences ({ ExchangeFiles::sequence ("A", 1, {}), ExchangeFiles::sequence ("B", 2, {}) }), before + 1);
        ASSERT_TRUE (waitUntil ([] { return VantorData::getNumSequences() == 2; }));

        // Junk bytes at a newer time empty only the sequences list.
        replaceWithBytesAndTime (file, juce::MemoryBlock ("junk", 4), before + 2);
        ASSERT_TRUE (waitUntil ([] { return VantorData::getNumSequences() == 0; })) << "a damaged file empties the list";
        EXPECT_TRUE (VantorData::getSlice (1).has_value()) << "the other lists stay";
    }
    // Once the scope ends, no instance is live.
    EXPECT_EQ (VantorData::getLiveInstances(), 0);
    EXPECT_FALSE (VantorData::watcherOf (VantorData::ExchangeFile::slices).isThreadRunning()) << "the last instance stops the watchers";
    EXPECT_FALSE (VantorData::getSlice (1).has_value()) << "and empties the lists";
}

TEST_F (WatchedDataTest, AWatcherStoppedByAPluginIsStartedByTheNextInstance)
{
    ExchangeFiles::write (ExchangeFiles::views ({ ExchangeFiles::view ("V", 1, {}) }), "views");
    Instance first;
    // The watcher is stopped from outside while the first instance is still alive.
    VantorData::watcherOf (VantorData::ExchangeFile::views).stop();
    EXPECT_FALSE (VantorData::watcherOf (VantorData::ExchangeFile::views).isThreadRunning());
    // A new instance starts the stopped watcher again, even though it is not the first live one.
    Instance second;
    EXPECT_TRUE (VantorData::watcherOf (VantorData::ExchangeFile::views).isThreadRunning());
    ASSERT_TRUE (waitUntil ([] { return VantorData::getNumViews() == 1; }));
}
} // namespace
