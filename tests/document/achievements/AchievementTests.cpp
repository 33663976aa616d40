/*
 * Checks the achievement manager against its file in a scratch home: how built-in ids derive from
 * titles, when counting unlocks an achievement and shows a toast through the recording interface,
 * what is kept from an earlier session's file, and how the preferences switch counting on or off.
 * Most tests build a manager after laying out files, drive one record with progress(), then read
 * the achievements file back as XML. A manager reads its files when it is constructed, so every
 * file a test prepares is written before that.
 */
#include "achievements/AchievementManager.h"
#include "keys/DocumentIds.h"
#include "store/FileLess.h"
#include "RecordingUi.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
// Null when the file is missing or does not parse as XML, so callers that dereference it expect a
// written file.
std::unique_ptr<juce::XmlElement> readAchievementsFile()
{
    return juce::parseXML (getAchievementsFile());
}

// Stands for a file left by an earlier session; tests call it before constructing the manager that
// should read it.
void writeAchievementsFile (const juce::String& xml)
{
    getAchievementsFile().replaceWithText (xml);
}

// Each test gets a fresh home, so the achievements and preferences files start absent; the
// interface accepts toasts unless a test clears windowActive.
class Achievements : public testing::Test
{
protected:
    TemporaryHome home;
    RecordingUi ui;
};

// Zero times leaves the record untouched.
void progressTimes (Achievement& record, int times)
{
    for (int i = 0; i < times; ++i)
        record.progress();
}
} // namespace

// The unsigned arithmetic gives the 32-bit wrap, and the cast turns the result into the signed id
// the record stores; the last two checks show a known id gives a new record and an unknown one
// gives null.
TEST (Achievement, IdIsTheStringHashOfTheTitle)
{
    // h = 31 * h + c over "Tweaker", wrapping at 32 bits.
    juce::uint32 h = 0;
    for (auto c : juce::String ("Tweaker"))
        h = 31u * h + static_cast<juce::uint32> (c);

    EXPECT_EQ (Achievement::tweaker.id, static_cast<int> (h));
    EXPECT_EQ (Achievement::getBuiltIns().size(), 24);
    EXPECT_EQ (Achievement::createBuiltIn (Achievement::looper.id)->title, "Looper");
    EXPECT_EQ (Achievement::createBuiltIn (12345), nullptr);
}

// Constructing the manager alone leaves a zero-byte file; the first event writes the root with one
// element whose first attribute is the id, followed by count 1, triggered "0" and the title, using
// CRLF line endings.
TEST_F (Achievements, FreshInstallCreatesAnEmptyFileAndTheFirstEventWritesOneElement)
{
    AchievementManager manager (ui);
    ASSERT_TRUE (getAchievementsFile().existsAsFile());
    EXPECT_EQ (getAchievementsFile().getSize(), 0);

    manager.getAchievement (Achievement::doubleDigits).progress();

    auto root = readAchievementsFile();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "achievements");
    ASSERT_EQ (root->getNumChildElements(), 1);
    auto* element = root->getChildElement (0);
    EXPECT_EQ (element->getTagName(), "achievement");
    EXPECT_EQ (element->getAttributeName (0), "id");
    EXPECT_EQ (element->getIntAttribute (DocumentIds::id), Achievement::doubleDigits.id);
    EXPECT_EQ (element->getIntAttribute (DocumentIds::count), 1);
    EXPECT_EQ (element->getStringAttribute (DocumentIds::triggered), "0");
    EXPECT_EQ (element->getStringAttribute (DocumentIds::title), "Double Digits!");
    EXPECT_TRUE (getAchievementsFile().loadFileAsString().contains ("\r\n"));
}

namespace
{
// One row: the test name, the built-in to drive, how many events to send, and whether it should be
// unlocked afterwards.
struct UnlockCase
{
    const char* name;
    const Achievement* builtIn;
    int events;
    bool unlocked;
};

class Unlocking : public Achievements, public testing::WithParamInterface<UnlockCase>
{
};
} // namespace

TEST_P (Unlocking, UnlocksAtTheNthEventAndNeverCountsAgain)
{
    const auto& c = GetParam();
    AchievementManager manager (ui);
    auto& record = manager.getAchievement (*c.builtIn);

    progressTimes (record, c.events);

    EXPECT_EQ (record.triggered, c.unlocked);
    EXPECT_EQ (ui.toasts.size(), c.unlocked ? 1 : 0);
    // The count stops at the target: with more events than the target it would still equal the
    // target.
    EXPECT_EQ (record.count, juce::jmin (c.events, record.target));

    // Once unlocked, three more events neither raise the count nor show a second toast.
    if (c.unlocked)
    {
        progressTimes (record, 3);
        EXPECT_EQ (ui.toasts.size(), 1);
        EXPECT_EQ (record.count, record.target);
    }
}

// Rows sit on both sides of each threshold, one event below and exactly at it.
INSTANTIATE_TEST_SUITE_P (
    AchievementManager, Unlocking,
    testing::Values (UnlockCase { "SingleEventUnlocksAtOnce", &Achievement::waitTheresMore, 1, true },
                     UnlockCase { "NineOfTenStaysLocked", &Achievement::trustTheProcess, 9, false },
                     UnlockCase { "TenOfTenUnlocks", &Achievement::trustTheProcess, 10, true },
                     UnlockCase { "FifteenOfSixteenStaysLocked", &Achievement::maybeYesMaybeNo, 15, false },
                     UnlockCase { "SixteenOfSixteenUnlocks", &Achievement::maybeYesMaybeNo, 16, true }),
    [] (const testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

// While the toast cannot show, the event does not unlock and nothing is saved, so the file stays
// at zero bytes; the next event with an active window unlocks, shows one toast and saves triggered
// "1".
TEST_F (Achievements, UnlockingWithoutAnActiveWindowWaitsForTheNextEvent)
{
    AchievementManager manager (ui);
    auto& record = manager.getAchievement (Achievement::fullHouse);
    ui.windowActive = false;

    record.progress();
    EXPECT_FALSE (record.triggered);
    EXPECT_EQ (getAchievementsFile().getSize(), 0) << "nothing is saved when the toast cannot show";

    ui.windowActive = true;
    record.progress();
    EXPECT_TRUE (record.triggered);
    EXPECT_EQ (ui.toasts, juce::StringArray { "Full House" });
    EXPECT_EQ (readAchievementsFile()->getChildElement (0)->getStringAttribute (DocumentIds::triggered), "1");
}

// From the earlier session, tweaker's count of 7 is not carried over while doubleDigits keeps 50;
// fullHouse, already triggered, ignores a further event without rewriting the file or showing a
// toast.
TEST_F (Achievements, RestoresCountsAndRestartsPerSessionCounts)
{
    writeAchievementsFile ("<achievements>"
                           "<achievement id=\"" + juce::String (Achievement::tweaker.id) + "\" count=\"7\" triggered=\"0\"/>"
                           "<achievement id=\"" + juce::String (Achievement::doubleDigits.id) + "\" count=\"50\" triggered=\"0\"/>"
                           "<achievement id=\"" + juce::String (Achievement::fullHouse.id) + "\" count=\"0\" triggered=\"1\"/>"
                           "</achievements>");
    AchievementManager manager (ui);

    EXPECT_EQ (manager.getAchievement (Achievement::tweaker).count, 0);
    EXPECT_EQ (manager.getAchievement (Achievement::doubleDigits).count, 50);

    auto& fullHouse = manager.getAchievement (Achievement::fullHouse);
    EXPECT_TRUE (fullHouse.triggered);
    const auto before = getAchievementsFile().loadFileAsString();
    fullHouse.progress();
    EXPECT_EQ (getAchievementsFile().loadFileAsString(), before);
    EXPECT_TRUE (ui.toasts.isEmpty());
}

// The element with the unknown id 12345 keeps its title and the "note" element keeps its count of
// 1; only the achievement element with tweaker's id changes, from 2 to 1, and it gains the title.
TEST_F (Achievements, SavingKeepsElementsOfUnknownIdsAndUpdatesTheLastMatchingElement)
{
    const auto tweakerId = juce::String (Achievement::tweaker.id);
    writeAchievementsFile ("<achievements>"
                           "<achievement id=\"12345\" count=\"3\" triggered=\"1\" title=\"From the future\"/>"
                           "<note id=\"" + tweakerId + "\" count=\"1\"/>"
                           "<achievement id=\"" + tweakerId + "\" count=\"2\" triggered=\"0\"/>"
                           "</achievements>");
    AchievementManager manager (ui);

    manager.getAchievement (Achievement::tweaker).progress();

    auto root = readAchievementsFile();
    ASSERT_EQ (root->getNumChildElements(), 3);
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute (DocumentIds::title), "From the future");
    EXPECT_EQ (root->getChildElement (1)->getIntAttribute (DocumentIds::count), 1);
    EXPECT_EQ (root->getChildElement (2)->getIntAttribute (DocumentIds::count), 1) << "per-session count restarted, then one event";
    EXPECT_EQ (root->getChildElement (2)->getStringAttribute (DocumentIds::title), "Tweaker");
}

// The truncated file counts as holding no achievements; after one event the save replaces it with
// a parseable file holding one element.
TEST_F (Achievements, ABrokenFileCountsAsEmptyAndIsReplacedOnSave)
{
    writeAchievementsFile ("<achievements><achievement id=");
    AchievementManager manager (ui);
    manager.getAchievement (Achievement::looper).progress();

    auto root = readAchievementsFile();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getNumChildElements(), 1);
}

namespace
{
// One preferences text laid down before the manager starts, and whether counting should be on with
// it.
struct SwitchCase
{
    const char* name;
    const char* preferences; // nullptr: no preferences file at all
    bool enabled;
};

class PreferencesSwitch : public Achievements, public testing::WithParamInterface<SwitchCase>
{
};
} // namespace

TEST_P (PreferencesSwitch, DecidesWhetherAnythingIsCounted)
{
    // A null text writes nothing, so that case runs with no preferences file in the fresh home.
    if (GetParam().preferences != nullptr)
    {
        FileLess::getPreferencesFile().replaceWithText (GetParam().preferences);
    }
    AchievementManager manager (ui);
    manager.getAchievement (Achievement::waitTheresMore).progress();

    EXPECT_EQ (manager.isEnabled(), GetParam().enabled);
    EXPECT_EQ (ui.toasts.size(), GetParam().enabled ? 1 : 0);
    // A disabled manager leaves the file as created, at zero bytes, even after an event.
    EXPECT_EQ (getAchievementsFile().getSize() > 0, GetParam().enabled);
}

// No file, an empty file or no achievements element keep counting on; an achievements element
// turns it off unless show is "Yes" or "1" after blanks; the case with another root tag expects
// counting off.
INSTANTIATE_TEST_SUITE_P (
    AchievementManager, PreferencesSwitch,
    testing::Values (SwitchCase { "NoPreferencesFile", nullptr, true },
                     SwitchCase { "EmptyPreferencesFile", "", true },
                     SwitchCase { "NoAchievementsElement", "<preferences><app version=\"4.0.3\"/></preferences>", true },
                     SwitchCase { "ElementWithoutShow", "<preferences><achievements/></preferences>", false },
                     SwitchCase { "ShowNo", "<preferences><achievements show=\"no\"/></preferences>", false },
                     SwitchCase { "ShowFalse", "<preferences><achievements show=\"false\"/></preferences>", false },
                     SwitchCase { "ShowYes", "<preferences><achievements show=\"Yes\"/></preferences>", true },
                     SwitchCase { "ShowOneAfterBlanks", "<preferences><achievements show=\"  1\"/></preferences>", true },
                     SwitchCase { "OtherRootTag", "<settings><achievements show=\"0\"/></settings>", false }),
    [] (const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });
