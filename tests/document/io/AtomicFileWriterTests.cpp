// Replacing a file whole or not at all: what a replacement leaves behind, its temporary files,
// and (on Linux, as root) a disk that fills up part-way through a write.

#include "io/AtomicFileWriter.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>

 #include <algorithm>
 #include <cerrno>
 #include <utility>
 #include <vector>
#endif

#if JUCE_LINUX
 #include "TinyDisk.h"

 #include <unistd.h>

 #include <algorithm>
 #include <functional>
 #include <vector>
#endif

using namespace vantor;

namespace
{
juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST (AtomicFileWriter, ReplacesWholeOrNotAtAllAndLeavesNoTemporaryFiles)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("target.dat");

    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, "first", 5));
    EXPECT_EQ (target.loadFileAsString(), "first");

    // A write abandoned half-way leaves the old content.
    EXPECT_FALSE (AtomicFileWriter::replace (target, [] (juce::OutputStream& out)
    {
        out.writeString ("half of the new");
        return false;
    }));
    EXPECT_EQ (target.loadFileAsString(), "first");

    juce::XmlElement xml ("root");
    xml.setAttribute ("a", "b");
    EXPECT_TRUE (AtomicFileWriter::replaceWithXml (target, xml));
    EXPECT_EQ (target.loadFileAsString(), xml.toString());

    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    EXPECT_FALSE (AtomicFileWriter::replaceWithData (folder, "x", 1)) << "a folder is no file to replace";
    EXPECT_FALSE (AtomicFileWriter::replaceWithData (folder.getChildFile ("missing").getChildFile ("x.dat"), "x", 1));
    EXPECT_EQ (filesIn (folder), juce::StringArray ("target.dat"));
}

TEST (AtomicFileWriter, AFailureSaysWhy)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());

    const auto inMissingFolder = AtomicFileWriter::replaceWithData (folder.getChildFile ("gone").getChildFile ("x.dat"), "x", 1);
    EXPECT_TRUE (inMissingFolder.failed());
    EXPECT_TRUE (inMissingFolder.getErrorMessage().isNotEmpty()) << "the system's reason";
    EXPECT_EQ (AtomicFileWriter::replaceWithData (folder, "x", 1).getErrorMessage(), "a folder has that name");
    EXPECT_EQ (AtomicFileWriter::replace (folder.getChildFile ("x.dat"), [] (juce::OutputStream&) { return false; }).getErrorMessage(),
               "the content could not be written");
}

TEST (AtomicFileWriter, KnowsTheNamesOfItsTemporaryFilesAndNoOthers)
{
    struct Case { const char* name; bool temporary; };
    const Case cases[] = {
        { ".NewVantorDocument_temp1a2b3c4d.xml", true },
        { ".slices_tempffffffff.dat", true },
        { ".preferences_temp7_2.xml", true },
        { ".my show_temp0.xml", true },
        { ".notes_temp12", true },
        { ".FxVantor.dll_temp1a2b3c4d.tmp", true },
        { ".slices.dat_temp7d10e2ab_2.tmp", true },
        { ".notes_temp5.tmp", true },
        { ".show.xml_temp.tmp", false },
        { "show.xml_temp12.tmp", false },
        { "NewVantorDocument_temp1a2b3c4d.xml", false },
        { ".show_temp1A2B.xml", false },
        { ".show_tempxyz.xml", false },
        { ".show_temp.xml", false },
        { "._temp12.xml", false },
        { ".show_temp12_.xml", false },
        { ".show_temp12_x.xml", false },
        { ".show.xml", false },
        { ".hidden", false },
        { "show.xml", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (AtomicFileWriter::isTemporaryFileName (c.name), c.temporary) << c.name;

    // The name a write really uses, whatever the library makes of it.
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());
    juce::StringArray during;
    ASSERT_TRUE (AtomicFileWriter::replaceWithXml (folder.getChildFile ("show.xml"), juce::XmlElement ("Vantor")));
    ASSERT_TRUE (AtomicFileWriter::replace (folder.getChildFile ("show.xml"), [&] (juce::OutputStream& out)
    {
        during = filesIn (folder);
        return out.writeString ("new");
    }));
    ASSERT_EQ (during.size(), 2) << during.joinIntoString (", ");
    EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (during[0])) << during[0];
}

// A program that watches a folder for files of a type (a media server loading every library in
// its effects folder) must never find a half-written one: no temporary name ends in its
// target's extension, nor has an extension that begins with it (Windows matches "*.dll" against
// the short name too, whose extension is the first three letters of the long one).
TEST (AtomicFileWriter, ATemporaryFileNeverLooksLikeAFileOfItsTargetsType)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());

    const juce::StringArray names { "FxVantor.dll", "FxVantor.so", "map.png", "show.xml", "slices.dat", "notes", ".hidden" };
    for (const auto& name : names)
    {
        const auto own = folder.getChildFile (juce::String (names.indexOf (name)));
        ASSERT_TRUE (own.createDirectory());
        const auto target = own.getChildFile (name);
        ASSERT_TRUE (target.replaceWithText ("old"));
        juce::StringArray during;
        ASSERT_TRUE (AtomicFileWriter::replace (target, [&] (juce::OutputStream& out)
        {
            during = filesIn (own);
            during.removeString (name);
            return out.writeString ("new");
        }));

        ASSERT_EQ (during.size(), 1) << name;
        const juce::File temporary (own.getChildFile (during[0]));
        EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (during[0])) << during[0];
        EXPECT_EQ (temporary.getFileExtension(), ".tmp") << during[0];
        if (target.hasFileExtension (""))
            continue;
        EXPECT_FALSE (during[0].endsWithIgnoreCase (target.getFileExtension())) << during[0];
        EXPECT_FALSE (temporary.getFileExtension().startsWithIgnoreCase (target.getFileExtension().substring (0, 4)))
            << during[0];
    }
}

TEST (AtomicFileWriter, RemovesOnlyItsOwnTemporaryFilesFromBeforeTheStart)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    const auto startedAt = juce::Time::getCurrentTime();
    const auto before = startedAt - juce::RelativeTime::hours (1);
    const auto after = startedAt + juce::RelativeTime::minutes (1);

    struct Planted { const char* name; bool before; bool removed; };
    const Planted planted[] = {
        { ".show_temp1a2b3c4d.xml", true, true },
        { ".slices_temp9_2.dat", true, true },
        { ".FxVantor.dll_temp3c4d.tmp", true, true },
        { ".show.xml_temp5e6f.tmp", false, false }, // a write of this run
        { ".show_temp5e6f.xml", false, false }, // a write of this run
        { ".show.xml", true, false },
        { "show_temp1a2b.xml", true, false },
        { "show.xml", true, false },
    };
    for (const auto& p : planted)
    {
        const auto file = folder.getChildFile (p.name);
        ASSERT_TRUE (file.create());
        ASSERT_TRUE (file.replaceWithText (p.name));
        ASSERT_TRUE (file.setLastModificationTime (p.before ? before : after));
    }
    const auto nested = folder.getChildFile (".sub_temp12.d").getChildFile (".show_temp1a.xml");
    ASSERT_TRUE (nested.create());
    ASSERT_TRUE (nested.setLastModificationTime (before));

    EXPECT_EQ (AtomicFileWriter::removeStaleTemporaryFiles (folder, startedAt), 3);

    for (const auto& p : planted)
    {
        const auto file = folder.getChildFile (p.name);
        EXPECT_EQ (file.existsAsFile(), ! p.removed) << p.name;
        if (! p.removed)
        {
            EXPECT_EQ (file.loadFileAsString(), p.name);
        }
    }
    EXPECT_TRUE (nested.existsAsFile()) << "folders and what is in them are not this writer's";
    EXPECT_EQ (AtomicFileWriter::removeStaleTemporaryFiles (folder.getChildFile ("missing"), startedAt), 0);
}

#if JUCE_LINUX
//==============================================================================
// On a disk that fills up the system takes part of what it is given and refuses the rest. Each
// case leaves a known number of bytes free on a tiny file system and writes more than that: the
// replacement must fail, say why, and leave the old file whole.

namespace
{
constexpr size_t kilobyte = 1024;

/** An element whose text in the default format holds at least `bytes` bytes. */
juce::XmlElement projectOf (size_t bytes)
{
    juce::XmlElement root ("Vantor");
    for (int i = 0; root.toString().getNumBytesAsUTF8() < bytes; ++i)
        for (int j = 0; j < 50; ++j)
            root.createNewChildElement ("STEP")->setAttribute ("name", "Step " + juce::String (i * 50 + j) + " of the show's sequence");
    return root;
}

enum class Way
{
    data,   // replaceWithData: one block
    xml,    // replaceWithXml: many small writes, none of them looked at
    pieces, // replace: a writer that checks each piece it writes, a page at a time (so that
            // buffers of whole pages end exactly where the free space does)
};

struct FullDiskCase
{
    const char* name;
    Way way;
    size_t bytesFree;
    size_t contentBytes;
};

void PrintTo (const FullDiskCase& c, std::ostream* os)
{
    *os << c.name;
}

juce::Result replaceOnDisk (const juce::File& target, const FullDiskCase& c)
{
    switch (c.way)
    {
        case Way::data:
        {
            const juce::MemoryBlock block (c.contentBytes, true);
            return AtomicFileWriter::replaceWithData (target, block.getData(), block.getSize());
        }
        case Way::xml:
            return AtomicFileWriter::replaceWithXml (target, projectOf (c.contentBytes));
        case Way::pieces:
            return AtomicFileWriter::replace (target, [&c] (juce::OutputStream& out)
            {
                const std::vector<char> piece (TinyDisk::pageBytes, 'p');
                for (size_t written = 0; written < c.contentBytes; written += piece.size())
                    if (! out.write (piece.data(), std::min (piece.size(), c.contentBytes - written)))
                        return false;
                return true;
            });
    }
    return juce::Result::fail ("no such way");
}

/** A private home with a folder for a tiny disk; skipped without root. */
class TinyDiskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "a tiny disk needs root";
        ASSERT_TRUE (folder.createDirectory());
    }

    /** Runs `work` with the tiny disk mounted on `folder`; skips the test where it cannot be. */
    void onTinyDisk (const std::function<void()>& work)
    {
        if (! TinyDisk::run (folder, work))
            GTEST_SKIP() << "no private mount namespace here";
    }

    const TemporaryHome home;
    const juce::File folder = home.getHome().getChildFile ("disk");
};

class AtomicFileWriterOnAFullDisk : public TinyDiskTest, public testing::WithParamInterface<FullDiskCase> {};

TEST_P (AtomicFileWriterOnAFullDisk, FailsSaysWhyAndKeepsTheOldFile)
{
    const auto oldContent = projectOf (3000).toString();
    onTinyDisk ([&]
    {
        const auto target = folder.getChildFile ("show.xml");
        ASSERT_TRUE (target.replaceWithText (oldContent));
        ASSERT_TRUE (TinyDisk::leaveFree (folder, GetParam().bytesFree)) << "free: " << TinyDisk::freeBytes (folder);

        const auto result = replaceOnDisk (target, GetParam());

        EXPECT_TRUE (result.failed()) << "the whole content cannot fit";
        EXPECT_TRUE (result.getErrorMessage().contains ("No space left on device")) << result.getErrorMessage();
        EXPECT_TRUE (target.loadFileAsString() == oldContent) << "the old file is whole";
        EXPECT_EQ (filesIn (folder).joinIntoString (", "), "filler, show.xml") << "no temporary file is left";
    });
}

using AtomicFileWriterOnANearlyFullDisk = TinyDiskTest;

TEST_F (AtomicFileWriterOnANearlyFullDisk, WritesWhatJustFits)
{
    onTinyDisk ([&]
    {
        const auto target = folder.getChildFile ("verts.dat");
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_TRUE (TinyDisk::leaveFree (folder, 16 * kilobyte));

        const juce::MemoryBlock block (16 * kilobyte, true);
        EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, block.getData(), block.getSize()));
        EXPECT_EQ (target.getSize(), static_cast<juce::int64> (block.getSize()));
        EXPECT_EQ (filesIn (folder).joinIntoString (", "), "filler, verts.dat");
    });
}

// The sizes that matter are 4 KB pages and stream buffers of 16 KB and 64 KB: the cases run out
// of space inside a buffer and exactly at a buffer's end.
INSTANTIATE_TEST_SUITE_P (
    Cases, AtomicFileWriterOnAFullDisk,
    testing::Values (FullDiskCase { "XmlRunsOutInsideItsOnlyBuffer", Way::xml, 4 * kilobyte, 10 * kilobyte },
                     FullDiskCase { "XmlRunsOutInsideItsLastBuffer", Way::xml, 96 * kilobyte, 150 * kilobyte },
                     FullDiskCase { "BlockRunsOutInsideItsOnlyBuffer", Way::data, 4 * kilobyte, 10 * kilobyte },
                     FullDiskCase { "LargeBlockRunsOut", Way::data, 32 * kilobyte, 200 * kilobyte },
                     FullDiskCase { "PiecesRunOutInsideTheLastBuffer", Way::pieces, 96 * kilobyte, 100 * kilobyte },
                     FullDiskCase { "PiecesRunOutAtABufferBoundary", Way::pieces, 64 * kilobyte, 68 * kilobyte },
                     FullDiskCase { "NoByteFree", Way::data, 0, 100 },
                     FullDiskCase { "NoByteFreeForXml", Way::xml, 0, 100 }),
    [] (const testing::TestParamInfo<FullDiskCase>& info) { return std::string (info.param.name); });
} // namespace
#endif

#if ! JUCE_WINDOWS
//==============================================================================
// After the rename the folder is synced, so that a replacement told as done survives a power
// loss. The system's call is replaced here to see on what and when it is made, and to fail.

namespace
{
struct SyncCall
{
    ino_t folder = 0;
    juce::String contentThen;
};

ino_t inodeOf (const juce::File& file)
{
    struct stat info {};
    EXPECT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    return info.st_ino;
}
} // namespace

TEST (AtomicFileWriter, SyncsTheFolderOfTheReplacedFileOnceItIsInPlace)
{
    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    const auto elsewhere = home.getHome().getChildFile ("elsewhere");
    ASSERT_TRUE (folder.createDirectory() && elsewhere.createDirectory());
    ASSERT_TRUE (elsewhere.getChildFile ("show.xml").replaceWithText ("old"));
    ASSERT_EQ (::symlink ("../elsewhere/show.xml", folder.getChildFile ("linked.xml").getFullPathName().toRawUTF8()), 0);

    for (const auto& [file, syncedFolder] : { std::pair { folder.getChildFile ("new.dat"), folder },
                                              std::pair { folder.getChildFile ("linked.xml"), elsewhere } })
    {
        const auto target = file; // a lambda may not capture a structured binding before C++20
        std::vector<SyncCall> calls;
        const auto result = AtomicFileWriter::replace (target, [] (juce::OutputStream& out) { return out.writeString ("new"); },
                                                       [&] (int descriptor)
                                                       {
                                                           struct stat info {};
                                                           ::fstat (descriptor, &info);
                                                           calls.push_back ({ info.st_ino, target.loadFileAsString() });
                                                           return 0;
                                                       });

        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        ASSERT_EQ (calls.size(), 1u) << target.getFileName();
        EXPECT_EQ (calls[0].folder, inodeOf (syncedFolder)) << "the folder of the file the links lead to";
        EXPECT_EQ (calls[0].contentThen, "new") << "synced after the rename";
    }
}

TEST (AtomicFileWriter, AFolderThatCannotBeSyncedFailsTheReplacementWithTheNewContentInPlace)
{
    struct Case
    {
        const char* what;
        std::vector<int> errors; // errno of each call in turn; 0 = success
        bool ok;
        const char* reason;
    };
    const Case cases[] = {
        { "synced", { 0 }, true, "" },
        { "a disk error", { EIO }, false,
          "the new content is in place, but its folder could not be synced to disk (Input/output error)" },
        { "no space for the folder", { ENOSPC }, false,
          "the new content is in place, but its folder could not be synced to disk (No space left on device)" },
        { "a file system that syncs no folders", { EINVAL }, true, "" },
        { "a file system without the call", { EOPNOTSUPP }, true, "" },
        { "interrupted, then synced", { EINTR, EINTR, 0 }, true, "" },
        { "interrupted, then a disk error", { EINTR, EIO }, false,
          "the new content is in place, but its folder could not be synced to disk (Input/output error)" },
    };

    const TemporaryHome home;
    const auto folder = home.getHome().getChildFile ("files");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& c : cases)
    {
        const auto target = folder.getChildFile ("show.xml");
        ASSERT_TRUE (target.replaceWithText ("old"));
        size_t calls = 0;
        const auto result = AtomicFileWriter::replace (target, [] (juce::OutputStream& out) { return out.writeString ("new"); },
                                                       [&] (int)
                                                       {
                                                           const auto error = c.errors[std::min (calls++, c.errors.size() - 1)];
                                                           errno = error;
                                                           return error == 0 ? 0 : -1;
                                                       });

        EXPECT_EQ (result.wasOk(), c.ok) << c.what;
        EXPECT_EQ (result.getErrorMessage(), c.reason) << c.what;
        EXPECT_EQ (calls, c.errors.size()) << c.what;
        EXPECT_EQ (target.loadFileAsString(), "new") << c.what << ": the rename is done either way";
        EXPECT_EQ (filesIn (folder), juce::StringArray ("show.xml")) << c.what;
    }
}

// The temporary file is always one the writer makes anew: a link planted at its name, whether it
// leads to a file of someone's or to where they want one made, and a file already there are
// passed over for another name and left as they are.
TEST (AtomicFileWriter, NeverWritesThroughWhatIsAtATemporaryNameAlready)
{
    struct Case
    {
        const char* what;
        const char* linkTo; // nullptr: a plain file is there
    };
    const Case cases[] = {
        { "a link to a file", "victim.txt" },
        { "a link to where no file is", "made.txt" },
        { "a file", nullptr },
    };
    const juce::String taken (".show.xml_temp1.tmp");

    const TemporaryHome home;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = home.getHome().getChildFile ("files").getChildFile (c.what);
        ASSERT_TRUE (folder.createDirectory());
        const auto target = folder.getChildFile ("show.xml");
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_TRUE (folder.getChildFile ("victim.txt").replaceWithText ("theirs"));
        const auto planted = folder.getChildFile (taken);
        if (c.linkTo != nullptr)
        {
            ASSERT_EQ (::symlink (c.linkTo, planted.getFullPathName().toRawUTF8()), 0);
        }
        else
        {
            ASSERT_TRUE (planted.replaceWithText ("planted"));
        }
        const auto writeNew = [] (juce::OutputStream& out) { return out.writeString ("new"); };

        int tried = 0;
        const auto result = AtomicFileWriter::replace (target, writeNew, {}, [&] { return ++tried == 1 ? taken : ".show.xml_temp2.tmp"; });

        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (tried, 2);
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_EQ (folder.getChildFile ("victim.txt").loadFileAsString(), "theirs");
        EXPECT_FALSE (folder.getChildFile ("made.txt").exists());
        if (c.linkTo != nullptr)
        {
            EXPECT_EQ (planted.getLinkedTarget(), folder.getChildFile (c.linkTo)) << "the link stays";
        }
        else
        {
            EXPECT_EQ (planted.loadFileAsString(), "planted");
        }
        EXPECT_EQ (filesIn (folder), juce::StringArray (taken, "show.xml", "victim.txt"));

        // With no other name to try, the replacement fails and leaves everything as it was.
        const auto refused = AtomicFileWriter::replace (target, writeNew, {}, [&] { return taken; });
        EXPECT_EQ (refused.getErrorMessage(), "File exists");
        EXPECT_EQ (target.loadFileAsString(), "new");
        EXPECT_EQ (folder.getChildFile ("victim.txt").loadFileAsString(), "theirs");
        EXPECT_EQ (filesIn (folder), juce::StringArray (taken, "show.xml", "victim.txt"));
    }
}
#endif
