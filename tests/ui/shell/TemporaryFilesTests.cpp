#include "ProgramTest.h"

#include <map>

namespace
{
/** Every file below the folder, with its content and modification time. */
std::map<juce::String, std::pair<juce::MemoryBlock, juce::Time>> filesBelow (const juce::File& folder)
{
    std::map<juce::String, std::pair<juce::MemoryBlock, juce::Time>> files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        juce::MemoryBlock bytes;
        entry.getFile().loadFileAsData (bytes);
        files[entry.getFile().getRelativePathFrom (folder)] = { bytes, entry.getModificationTime() };
    }
    return files;
}

TEST_F (ProgramTest, TheNextStartRemovesTheTemporaryFilesOfAKilledSaveAndNothingElse)
{
    {
        // Killed in the middle of its work, right after an edit whose save is pending.
        auto program = start();
        ASSERT_TRUE (program->key ("alt+Right")); // one step more
        program->getProcess().kill();
    }

    // What writes cut short leave beside their targets, an hour old, and files that only look
    // like them.
    const auto preferences = show.getAppFolder().getChildFile ("preferences");
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    juce::Array<juce::File> leftovers {
        show.getAppFolder().getChildFile (".NewVantorDocument_temp3f2a91c0.xml"),
        preferences.getChildFile (".slices_temp7d10e2ab.dat"),
        preferences.getChildFile (".preferences_tempc0ffee_2.xml"),
    };
    // The achievements' folder is in the home unless the environment puts it elsewhere.
    if (const auto achievements = show.getHome().getChildFile (".config/Vantor"); achievements.isDirectory())
        leftovers.add (achievements.getChildFile (".achievements_temp5.xml"));
    const juce::File lookAlikes[] = {
        show.getAppFolder().getChildFile ("NewVantorDocument_temp3f2a91c0.xml"),
        show.getAppFolder().getChildFile (".notes.xml"),
        preferences.getChildFile (".slices_tempXYZ.dat"),
        show.getDocuments().getChildFile (".Gig_temp1a2b.xml"), // no folder the program writes
    };
    for (const auto& file : leftovers)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("half a save"));
        ASSERT_TRUE (file.setLastModificationTime (anHourAgo));
    }
    for (const auto& file : lookAlikes)
    {
        ASSERT_TRUE (file.replaceWithText ("not the program's"));
        ASSERT_TRUE (file.setLastModificationTime (anHourAgo));
    }
    auto before = filesBelow (show.getHome());

    auto program = start();
    quit (*program);

    for (const auto& file : leftovers)
    {
        EXPECT_FALSE (file.exists()) << file.getFullPathName();
        before.erase (file.getRelativePathFrom (show.getHome()));
    }
    const auto after = filesBelow (show.getHome());
    for (const auto& [name, content] : before)
        EXPECT_EQ (after.count (name), 1u) << name << " is gone";
    for (const auto& file : lookAlikes)
    {
        const auto found = after.find (file.getRelativePathFrom (show.getHome()));
        ASSERT_NE (found, after.end()) << file.getFullPathName();
        EXPECT_EQ (found->second, before[found->first]) << file.getFullPathName() << " was touched";
    }
}
} // namespace
