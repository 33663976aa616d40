/*
 * Checks the notice that describeMissingOutputSetup builds when an Arena folder's output setup
 * cannot be found. Each parameterised case lays out a temporary folder through its prepare step.
 * The test then expects the notice to quote the path it looked at, say what was wrong there, and
 * mention Relink. Two separate tests check that a setup which exists gives an empty notice, and
 * that an empty folder argument is reported as having no Documents folder.
 */
#include "setup/MissingOutputSetup.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantor;

namespace
{
// One scenario. prepare builds files under the Arena folder before the call, lookedAt names the
// path the notice must quote, and says is text the notice must contain.
struct MissingSetupCase
{
    const char* name;
    std::function<void (const juce::File& arena)> prepare;
    const char* lookedAt; // relative to the Arena folder; "" for the folder itself
    const char* says;
};

// Makes gtest print a case by its name, since the struct holds a std::function that gtest has no
// way to show.
void PrintTo (const MissingSetupCase& c, std::ostream* out) { *out << c.name; }

void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
}

void writePreferences (const juce::File& arena, const juce::String& presetFile)
{
    writeText (arena.getChildFile ("Preferences/AdvancedOutput.xml"),
               "<XmlState name=\"AdvancedOutput\" presetFile=\"" + presetFile + "\"/>");
}

// The cases run from no folder at all up to a named preset that is absent. MissingPreset writes
// presetFile Stage, so the notice must quote the path of Presets/Advanced Output/Stage.xml.
const MissingSetupCase missingSetupCases[] {
    { "NoArenaFolder", [] (const juce::File&) {}, "", "is not there" },
    { "NoPreferencesFile", [] (const juce::File& arena) { arena.getChildFile ("Presets").createDirectory(); },
      "", "has no \"Preferences/AdvancedOutput.xml\"" },
    { "UnreadablePreferences",
      [] (const juce::File& arena) { writeText (arena.getChildFile ("Preferences/AdvancedOutput.xml"), "not xml"); },
      "Preferences/AdvancedOutput.xml", "cannot be read" },
    { "MissingPreset", [] (const juce::File& arena) { writePreferences (arena, "Stage"); },
      "Presets/Advanced Output/Stage.xml", "which is not there" },
};

class MissingOutputSetup : public testing::TestWithParam<MissingSetupCase>
{
protected:
    void SetUp() override { ASSERT_TRUE (scratch.createDirectory()); }
    void TearDown() override { scratch.deleteRecursively(); }

    // createTempFile only picks an unused name. SetUp makes it a folder, and arena stays absent
    // until a case's prepare step writes into it, which is what NoArenaFolder relies on.
    juce::File scratch = juce::File::createTempFile ("arena-notice");
    juce::File arena = scratch.getChildFile ("Resolume Arena");
};

TEST_P (MissingOutputSetup, SaysWhereItLookedAndHowToBringTheSlicesIn)
{
    GetParam().prepare (arena);

    const auto notice = describeMissingOutputSetup (arena);
    // An empty lookedAt means the notice quotes the Arena folder itself. quoted() adds double
    // quotes round the full path, so the notice must carry the quoted form, not just the bare
    // path.
    const auto lookedAt = juce::String (GetParam().lookedAt).isEmpty() ? arena : arena.getChildFile (GetParam().lookedAt);

    EXPECT_TRUE (notice.contains (lookedAt.getFullPathName().quoted())) << notice;
    EXPECT_TRUE (notice.contains (GetParam().says)) << notice;
    EXPECT_TRUE (notice.contains ("Relink")) << notice;
}

INSTANTIATE_TEST_SUITE_P (Setup, MissingOutputSetup, testing::ValuesIn (missingSetupCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (MissingOutputSetup, SaysNothingWhenTheSetupInUseExists)
{
    writePreferences (arena, "Stage");
    writeText (arena.getChildFile ("Presets/Advanced Output/Stage.xml"), "<XmlState name=\"Stage\"/>");
    EXPECT_EQ (describeMissingOutputSetup (arena), juce::String());

    // With presetFile empty, the preferences file is itself the setup, and since that file exists
    // the notice must stay empty.
    writePreferences (arena, "");
    EXPECT_EQ (describeMissingOutputSetup (arena), juce::String()) << "the preferences file is the setup itself";
}

TEST_F (MissingOutputSetup, WithoutADocumentsFolderSaysSo)
{
    EXPECT_TRUE (describeMissingOutputSetup ({}).contains ("no Documents folder"));
}
} // namespace
