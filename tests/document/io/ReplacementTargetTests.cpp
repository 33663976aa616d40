// A replaced file stays the user's as it was (POSIX): where links lead, with its permissions,
// owner and group.

#include "io/AtomicFileWriter.h"
#include "io/ReplacementTarget.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace vantor;

namespace
{
/** The file's permission bits, or -1 when it cannot be looked at. */
int modeOf (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? static_cast<int> (info.st_mode & 07777) : -1;
}

struct stat infoOf (const juce::File& file)
{
    struct stat info {};
    EXPECT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
    return info;
}

bool setMode (const juce::File& file, int mode)
{
    return ::chmod (file.getFullPathName().toRawUTF8(), static_cast<mode_t> (mode)) == 0;
}

/** What the link at `link` says, or "" when it is no link. */
std::string linkTextOf (const juce::File& link)
{
    char text[4096] = {};
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
    return length < 0 ? std::string() : std::string (text, static_cast<size_t> (length));
}

bool makeLink (const juce::File& link, const std::string& text)
{
    return ::symlink (text.c_str(), link.getFullPathName().toRawUTF8()) == 0;
}

std::string octal (int mode)
{
    char text[16];
    std::snprintf (text, sizeof (text), "%04o", mode);
    return text;
}

/** Sets the process's umask for the scope: it decides the permissions of every new file. */
class ScopedUmask
{
public:
    explicit ScopedUmask (mode_t mask) : previous (::umask (mask)) {}
    ~ScopedUmask() { ::umask (previous); }

private:
    mode_t previous;
};

/** Every temporary file anywhere under the folder. */
juce::StringArray temporaryFilesUnder (const juce::File& folder)
{
    juce::StringArray found;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        if (AtomicFileWriter::isTemporaryFileName (entry.getFile().getFileName()))
            found.add (entry.getFile().getFullPathName());
    return found;
}

class ReplacementTargetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (root.createDirectory());
    }

    juce::File at (const juce::String& relative) const { return root.getChildFile (relative); }

    void place (const juce::String& relative, const juce::String& content, int mode = 0644) const
    {
        const auto file = at (relative);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (content));
        ASSERT_TRUE (setMode (file, mode));
    }

    const TemporaryHome home;
    const juce::File root = home.getHome().getChildFile ("files");
};
} // namespace

//==============================================================================
TEST_F (ReplacementTargetTest, AReplacedFileKeepsItsPermissionsWhateverTheUmask)
{
    for (const mode_t mask : { 022, 077, 0 })
    {
        const ScopedUmask umask (mask);
        for (const int mode : { 0600, 0640, 0644, 0664, 0666, 0700, 0755, 0444, 0400, 0604 })
        {
            const auto name = "show-" + octal (mode) + "-" + octal (static_cast<int> (mask)) + ".xml";
            place (name, "old", mode);

            ASSERT_TRUE (AtomicFileWriter::replaceWithData (at (name), "new", 3));

            EXPECT_EQ (at (name).loadFileAsString(), "new");
            EXPECT_EQ (octal (modeOf (at (name))), octal (mode)) << name;
        }
    }
    EXPECT_TRUE (temporaryFilesUnder (root).isEmpty());
}

TEST_F (ReplacementTargetTest, ANewFileGetsTheUsualPermissionsLessTheUmask)
{
    for (const auto& [mask, expected] : { std::pair<mode_t, int> { 022, 0644 }, { 077, 0600 }, { 0, 0644 } })
    {
        const ScopedUmask umask (mask);
        const auto file = at ("new-" + octal (static_cast<int> (mask)) + ".dat");
        ASSERT_TRUE (AtomicFileWriter::replaceWithData (file, "x", 1));
        EXPECT_EQ (octal (modeOf (file)), octal (expected)) << "umask " << octal (static_cast<int> (mask));
    }
}

TEST_F (ReplacementTargetTest, TheNewContentIsNoMoreOpenThanTheOldWhileItIsWritten)
{
    const ScopedUmask umask (022);
    place ("secret.xml", "old", 0600);
    place ("shared.xml", "old", 0644);

    for (const juce::String name : { "secret.xml", "shared.xml" })
    {
        int temporaryMode = -1;
        ASSERT_TRUE (AtomicFileWriter::replace (at (name), [&] (juce::OutputStream& out)
        {
            const auto temporaries = temporaryFilesUnder (root);
            if (temporaries.size() == 1)
                temporaryMode = modeOf (juce::File (temporaries[0]));
            return out.writeString ("new");
        }));
        EXPECT_EQ (octal (temporaryMode), octal (0600)) << name << ": readable by its writer alone until it is whole";
        EXPECT_EQ (octal (modeOf (at (name))), octal (name == "secret.xml" ? 0600 : 0644)) << name;
    }
}

TEST_F (ReplacementTargetTest, AReplacedFileKeepsItsOwnerAndGroupWhereTheProcessMayGiveThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file away needs root";

    place ("theirs.xml", "old", 0640);
    ASSERT_EQ (::chown (at ("theirs.xml").getFullPathName().toRawUTF8(), 4242, 4343), 0);

    ASSERT_TRUE (AtomicFileWriter::replaceWithData (at ("theirs.xml"), "new", 3));

    const auto info = infoOf (at ("theirs.xml"));
    EXPECT_EQ (info.st_uid, 4242u);
    EXPECT_EQ (info.st_gid, 4343u);
    EXPECT_EQ (octal (static_cast<int> (info.st_mode & 07777)), octal (0640));
    EXPECT_EQ (at ("theirs.xml").loadFileAsString(), "new");
}

// A user who may not give the file away still saves it: it becomes theirs, with the old file's
// permissions. Only this thread takes the other user's identity (the raw system call changes the
// calling thread alone), so the rest of the process stays root.
TEST_F (ReplacementTargetTest, AWriterThatMayNotGiveTheFileAwayStillReplacesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner needs root to make";

    constexpr uid_t nobody = 65534;
    const auto shared = at ("shared");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_TRUE (setMode (home.getHome(), 0755) && setMode (root, 0755) && setMode (shared, 0777));
    place ("shared/root's.xml", "old", 0640);
    ASSERT_EQ (::chown (at ("shared/root's.xml").getFullPathName().toRawUTF8(), 0, 0), 0);

    juce::Result written = juce::Result::fail ("not run");
    uid_t writer = 0;
    std::thread other ([&]
    {
        if (::syscall (SYS_setresuid, -1, nobody, -1) != 0)
            return;
        writer = ::geteuid();
        written = AtomicFileWriter::replaceWithData (at ("shared/root's.xml"), "new", 3);
    });
    other.join();
    if (writer != nobody)
        GTEST_SKIP() << "this system does not let a thread change its user";

    EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
    const auto info = infoOf (at ("shared/root's.xml"));
    EXPECT_EQ (info.st_uid, nobody);
    EXPECT_EQ (octal (static_cast<int> (info.st_mode & 07777)), octal (0640));
    EXPECT_EQ (at ("shared/root's.xml").loadFileAsString(), "new");
    EXPECT_TRUE (temporaryFilesUnder (root).isEmpty());
}

//==============================================================================
// A show in a folder shared by a group, saved by another user than its owner. The users are
// made up: owning files and being in groups needs no account.
namespace
{
struct Person
{
    const char* name;
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

constexpr gid_t crew = 4300;
constexpr gid_t band = 4301;
constexpr gid_t guests = 4302;

const Person owner { "the owner", 4201, 4201, { crew, band } };
const Person member { "a member of crew and band", 4202, 4202, { crew, band } };
const Person outsider { "a user in none of the groups", 4203, 4203, {} };
const Person crewMate { "a member of crew", 4204, 4204, { crew } };
const Person guest { "a member of band and guests", 4205, 4205, { band, guests } };
const Person* const everyone[] = { &owner, &member, &outsider, &crewMate, &guest };

/** Runs `work` on a thread that has taken the person's identity (the raw system calls change the
    calling thread alone, so the rest of the process stays root). False, without running it,
    where the system does not let a thread take it. */
bool runAs (const Person& person, const std::function<void()>& work)
{
    bool became = false;
    std::thread ([&]
    {
        if (::syscall (SYS_setgroups, person.groups.size(), person.groups.data()) != 0
            || ::syscall (SYS_setresgid, person.gid, person.gid, person.gid) != 0
            || ::syscall (SYS_setresuid, person.uid, person.uid, person.uid) != 0)
            return;
        became = ::geteuid() == person.uid && ::getegid() == person.gid;
        if (became)
            work();
    }).join();
    return became;
}

struct Access
{
    bool read = false;
    bool write = false;
};

/** What the person may do with the file, found by opening it as they would. */
Access accessOf (const Person& person, const juce::File& file)
{
    Access access;
    const auto path = file.getFullPathName().toStdString();
    runAs (person, [&]
    {
        for (const auto& [flags, allowed] : { std::pair { O_RDONLY, &access.read }, std::pair { O_WRONLY, &access.write } })
        {
            const auto descriptor = ::open (path.c_str(), flags | O_CLOEXEC);
            *allowed = descriptor >= 0;
            if (descriptor >= 0)
                ::close (descriptor);
        }
    });
    return access;
}

bool giveTo (const juce::File& file, uid_t user, gid_t group, int mode)
{
    // The mode after the owner: a change of owner may clear the set-id bits.
    return ::chown (file.getFullPathName().toRawUTF8(), user, group) == 0 && setMode (file, mode);
}

struct SharedShowCase
{
    const char* name;
    int folderMode; // the folder is the owner's, with the group crew
    gid_t fileGroup; // the file is the owner's
    int fileMode;
    const Person* writer;
    uid_t savedOwner;
    gid_t savedGroup;
    int savedMode;
    bool ownerReadsAfter;
};

void PrintTo (const SharedShowCase& c, std::ostream* os)
{
    *os << c.name;
}

// The writer keeps the group where a member may give it or the folder gives it by itself. Where
// the group is lost, the new group and everybody get what the old group, everybody and (when it
// went too) the old owner all had.
const SharedShowCase sharedShowCases[] = {
    { "MemberInAGroupFolder", 0770, crew, 0660, &member, member.uid, crew, 0660, true },
    { "MemberInASetGroupIdFolder", 02770, crew, 0660, &member, member.uid, crew, 0660, true },
    { "MemberKeepsTheFilesOtherGroupInASetGroupIdFolder", 02770, band, 0640, &member, member.uid, band, 0640, true },
    // A file the usual umask gives, in the owner's own group, saved by a member of the folder's.
    { "MemberSavesAFileOfTheOwnersOwnGroupOpenToTheGroup", 0775, owner.gid, 0664, &member, member.uid, member.gid, 0644, true },
    { "MemberSavesAFileOfTheOwnersOwnGroup", 0775, owner.gid, 0644, &member, member.uid, member.gid, 0644, true },
    // The outsider could not read the file, only replace it through the open folder.
    { "OutsiderInAnOpenFolder", 0777, crew, 0640, &outsider, outsider.uid, outsider.gid, 0600, false },
    { "OutsiderInASetGroupIdFolderOfTheFilesGroup", 02777, crew, 0640, &outsider, outsider.uid, crew, 0640, true },
    // Band could not read it, everybody else could. Band's members outside crew are everybody
    // now, and some of crew's were in band: neither class may read it without someone gaining.
    { "OutsiderInASetGroupIdFolderOfAnotherGroup", 02777, band, 0604, &outsider, outsider.uid, crew, 0600, false },
    { "OwnerOutsideTheFilesGroup", 0775, guests, 0640, &owner, owner.uid, owner.gid, 0600, true },
};

class SharedShow : public ReplacementTargetTest, public testing::WithParamInterface<SharedShowCase> {};
} // namespace

TEST_P (SharedShow, SavedByAnotherUserOpensToNobodyNewAndStaysTheOwnersToSave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users need root to make";
    if (! runAs (member, [] {}))
        GTEST_SKIP() << "this system does not let a thread change its user";

    const auto& c = GetParam();
    const auto folder = at ("shared");
    const auto show = folder.getChildFile ("show.xml");
    ASSERT_TRUE (setMode (home.getHome(), 0755) && setMode (root, 0755));
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (giveTo (folder, owner.uid, crew, c.folderMode));
    place ("shared/show.xml", "old");
    ASSERT_TRUE (giveTo (show, owner.uid, c.fileGroup, c.fileMode));
    std::vector<Access> before;
    for (const auto* person : everyone)
        before.push_back (accessOf (*person, show));
    ASSERT_TRUE (before[0].read && before[0].write);

    juce::Result written = juce::Result::fail ("not run");
    ASSERT_TRUE (runAs (*c.writer, [&] { written = AtomicFileWriter::replaceWithData (show, "new", 3); }));

    EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
    EXPECT_EQ (show.loadFileAsString(), "new");
    const auto info = infoOf (show);
    EXPECT_EQ (info.st_uid, c.savedOwner);
    EXPECT_EQ (info.st_gid, c.savedGroup);
    EXPECT_EQ (octal (static_cast<int> (info.st_mode & 07777)), octal (c.savedMode));
    for (size_t i = 0; i < std::size (everyone); ++i)
    {
        if (everyone[i] == c.writer)
            continue; // the new owner, with the owner's permissions
        const auto after = accessOf (*everyone[i], show);
        EXPECT_TRUE (before[i].read || ! after.read) << everyone[i]->name << " may now read it";
        EXPECT_TRUE (before[i].write || ! after.write) << everyone[i]->name << " may now write it";
    }
    EXPECT_EQ (accessOf (owner, show).read, c.ownerReadsAfter) << "the owner reading their show";
    EXPECT_TRUE (temporaryFilesUnder (root).isEmpty());

    // The old owner saves through the folder, as the writer did.
    ASSERT_TRUE (runAs (owner, [&] { written = AtomicFileWriter::replaceWithData (show, "owner's", 7); }));
    EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
    EXPECT_EQ (show.loadFileAsString(), "owner's");
}

INSTANTIATE_TEST_SUITE_P (Cases, SharedShow, testing::ValuesIn (sharedShowCases),
                          [] (const testing::TestParamInfo<SharedShowCase>& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
struct Link
{
    const char* at;
    const char* text; // "$ROOT" stands for the test's folder
};

struct Planted
{
    const char* at;
    const char* content;
    int mode;
};

struct LinkCase
{
    const char* name;
    std::vector<Link> links;
    std::vector<Planted> files;
    const char* target;
    const char* replaced;      // the file that gets the new content; nullptr when the write fails
    const char* reason;        // the failure's reason; nullptr when it succeeds
    int replacedMode;          // the permissions the replaced file has afterwards
};

void PrintTo (const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

const LinkCase linkCases[] = {
    { "RelativeLinkBesideItsFile", { { "a/show.xml", "real.xml" } }, { { "a/real.xml", "old", 0600 } },
      "a/show.xml", "a/real.xml", nullptr, 0600 },
    { "AbsoluteLinkToAnotherFolder", { { "a/show.xml", "$ROOT/b/show.xml" } }, { { "b/show.xml", "old", 0640 } },
      "a/show.xml", "b/show.xml", nullptr, 0640 },
    { "ChainOfLinks", { { "a/show.xml", "../b/step.xml" }, { "b/step.xml", "c/final.xml" } },
      { { "b/c/final.xml", "old", 0660 } }, "a/show.xml", "b/c/final.xml", nullptr, 0660 },
    { "DanglingLinkMakesTheFileItNames", { { "a/show.xml", "../b/new.xml" } }, { { "b/other", "", 0644 } },
      "a/show.xml", "b/new.xml", nullptr, 0644 },
    // The system takes ".." after a linked folder from where that link leads, not from the link.
    { "DotDotAfterALinkedFolder", { { "a/deep", "../d/e/f" }, { "a/show.xml", "deep/../real.xml" } },
      { { "a/real.xml", "a decoy", 0644 }, { "d/e/real.xml", "old", 0600 }, { "d/e/f/other", "", 0644 } },
      "a/show.xml", "d/e/real.xml", nullptr, 0600 },
    // A relative link goes on from the folder that holds it, wherever the path came in from.
    { "LinkInALinkedFolder", { { "linked", "d/e" }, { "d/e/show.xml", "../show.xml" } },
      { { "show.xml", "a decoy", 0644 }, { "d/show.xml", "old", 0600 } }, "linked/show.xml", "d/show.xml", nullptr, 0600 },
    { "DanglingLinkIntoAMissingFolder", { { "a/show.xml", "../missing/show.xml" } }, { { "a/other", "", 0644 } },
      "a/show.xml", nullptr, "No such file or directory", 0 },
    { "LinkLoop", { { "a/show.xml", "loop.xml" }, { "a/loop.xml", "show.xml" } }, {},
      "a/show.xml", nullptr, "Too many levels of symbolic links", 0 },
    { "LinkToAFolder", { { "a/show.xml", "../b" } }, { { "b/inside", "kept", 0644 } },
      "a/show.xml", nullptr, "a folder has that name", 0 },
    { "LinkEndingInASlash", { { "a/show.xml", "../b/" } }, { { "b/inside", "kept", 0644 } },
      "a/show.xml", nullptr, "a folder has that name", 0 },
    { "PathThroughAFile", {}, { { "a/real.xml", "old", 0644 } }, "a/real.xml/show.xml", nullptr, "Not a directory", 0 },
};

class LinkedTarget : public ReplacementTargetTest, public testing::WithParamInterface<LinkCase> {};
} // namespace

TEST_P (LinkedTarget, IsReplacedWhereItsLinksLeadAndTheLinksStay)
{
    const auto& c = GetParam();
    for (const auto& file : c.files)
        place (file.at, file.content, file.mode);
    for (const auto& link : c.links)
    {
        ASSERT_TRUE (at (link.at).getParentDirectory().createDirectory());
        const auto text = juce::String (link.text).replace ("$ROOT", root.getFullPathName()).toStdString();
        ASSERT_TRUE (makeLink (at (link.at), text)) << link.at;
    }

    const auto result = AtomicFileWriter::replaceWithData (at (c.target), "new", 3);

    if (c.replaced != nullptr)
    {
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (at (c.replaced).loadFileAsString(), "new");
        EXPECT_EQ (at (c.target).loadFileAsString(), "new") << "the link leads to the new content";
        EXPECT_EQ (octal (modeOf (at (c.replaced))), octal (c.replacedMode));
    }
    else
    {
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), c.reason);
    }
    for (const auto& link : c.links)
        EXPECT_EQ (linkTextOf (at (link.at)), juce::String (link.text).replace ("$ROOT", root.getFullPathName()).toStdString())
            << link.at << " stays the link it was";
    for (const auto& file : c.files)
    {
        if (c.replaced == nullptr || juce::String (file.at) != c.replaced)
        {
            EXPECT_EQ (at (file.at).loadFileAsString(), file.content) << file.at << " is untouched";
        }
    }
    EXPECT_TRUE (temporaryFilesUnder (root).isEmpty()) << temporaryFilesUnder (root).joinIntoString (", ");
}

INSTANTIATE_TEST_SUITE_P (Cases, LinkedTarget, testing::ValuesIn (linkCases),
                          [] (const testing::TestParamInfo<LinkCase>& info) { return std::string (info.param.name); });

// The rename is atomic only within one folder: the temporary file is made beside the file the
// links lead to, not beside the link.
TEST_F (ReplacementTargetTest, TheTemporaryFileIsMadeInTheFolderOfTheLinkedFile)
{
    place ("b/show.xml", "old", 0644);
    ASSERT_TRUE (at ("a").createDirectory());
    ASSERT_TRUE (makeLink (at ("a/show.xml"), "../b/show.xml"));

    juce::StringArray during;
    ASSERT_TRUE (AtomicFileWriter::replace (at ("a/show.xml"), [&] (juce::OutputStream& out)
    {
        during = temporaryFilesUnder (root);
        return out.writeString ("new");
    }));

    ASSERT_EQ (during.size(), 1);
    EXPECT_EQ (juce::File (during[0]).getParentDirectory(), at ("b"));
}

TEST_F (ReplacementTargetTest, ReportsTheFileAtTheEndOfTheLinks)
{
    place ("b/show.xml", "old", 0600);
    ASSERT_TRUE (at ("a").createDirectory());
    ASSERT_TRUE (makeLink (at ("a/show.xml"), "../b/show.xml"));

    const auto linked = ReplacementTarget::of (at ("a/show.xml"));
    EXPECT_TRUE (linked.getStatus().wasOk());
    EXPECT_EQ (linked.getFile(), at ("b/show.xml"));
    EXPECT_TRUE (linked.replacesAFile());

    const auto fresh = ReplacementTarget::of (at ("a/new.xml"));
    EXPECT_TRUE (fresh.getStatus().wasOk());
    EXPECT_EQ (fresh.getFile(), at ("a/new.xml"));
    EXPECT_FALSE (fresh.replacesAFile());
}
