/*
 * Tests the file menu and the map export panels against a model in a scratch home whose setup
 * holds screen 1 (slices 11 and 12) and screen 2 (slice 21). Each click goes through the button
 * and then pumps posted messages, so handlers queued for a later turn have run before the checks.
 * `ui->answer` sets what the next chooser returns, and the recording interface's `choosers` and
 * `messages` keep what the panels asked for and showed. The checks cover button layout, that every
 * button ends its panel, Relink and New, and the pixels of the written maps.
 */
#include <gtest/gtest.h>

#include "PanelTestModel.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"
#include "sidebar/ExportMapsComponent.h"
#include "sidebar/FileMenuComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
/** The file and export panels registered with a model whose setup has two screens, each
    panel's onDone counted. */
class MenuPanelTest : public testing::Test, protected PanelTestModel
{
protected:
    MenuPanelTest()
    {
        // Runs before the panels are registered, so they start from the two-screen setup;
        // setScreens also clears the undo history, so later undo checks see only the test's own
        // edits.
        setScreens ({ makeScreen (1, 2), makeScreen (2, 1) });
        // Both panels share the ButtonMenuComponent base, so one loop registers them for model
        // updates and counts their onDone calls in `done`.
        for (auto* panel : std::initializer_list<ButtonMenuComponent*> { &fileMenu, &exportMaps })
        {
            appModel.addUpdateableComponent (panel);
            panel->onDone = [this] { ++done; };
        }
    }

    void click (ButtonMenuComponent& panel, const juce::String& text)
    {
        findButton (panel, text).triggerClick();
        // Some button handlers finish on a later turn of the message loop; without this pump
        // `done` and the recorded choosers could lag behind the click.
        pumpPostedMessages();
    }

    FileMenuComponent fileMenu;
    ExportMapsComponent exportMaps;
    int done = 0;
};

// The file menu holds four 50-px buttons (135 x 200) and the export panel two (200 x 100). At 120
// px high the first two buttons keep 50 px each, the third gets the remaining 20 px at y 100, and
// the fourth gets 0.
TEST_F (MenuPanelTest, ButtonsStackFromTheTop)
{
    EXPECT_EQ (fileMenu.getBounds(), juce::Rectangle<int> (0, 0, 135, 200));
    EXPECT_EQ (exportMaps.getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    EXPECT_EQ (fileMenu.getButton (2).getButtonText(), "Save As...");
    EXPECT_EQ (fileMenu.getButton (3).getBounds(), juce::Rectangle<int> (0, 150, 135, 50));

    fileMenu.setSize (135, 120);
    EXPECT_EQ (fileMenu.getButton (2).getBounds(), juce::Rectangle<int> (0, 100, 135, 20));
    EXPECT_EQ (fileMenu.getButton (3).getHeight(), 0);
}

TEST_F (MenuPanelTest, EveryButtonClosesItsPanelAlsoWhenCancelled)
{
    // The exports first: after New there are no screens, and nothing to map.
    for (auto text : { "Input Map", "Output Map(s)" })
        click (exportMaps, text);
    // New runs last because it empties the setup.
    for (auto text : { "Load", "Save As...", "Relink", "New" })
        click (fileMenu, text);

    // Six clicks: two exports and four file buttons.
    EXPECT_EQ (done, 6);
    ASSERT_EQ (ui->choosers.size(), 4u) << "the two exports, load and save as asked for files";
    // The first chooser is the input map's, which picks one file; the second is the output maps',
    // which picks a folder.
    EXPECT_EQ (ui->choosers[0].kind, "replace");
    EXPECT_EQ (ui->choosers[1].kind, "folder");
}

TEST_F (MenuPanelTest, RelinkThatCouldNotReadTheSetupKeepsTheHistoryAndNewStartsTheScratchDocument)
{
    // Adding a sequence leaves an undoable step, so the test can check that the failed Relink kept
    // the history.
    appModel.sequences.addSequence();
    const auto shownBefore = ui->messages.size();
    click (fileMenu, "Relink");
    ASSERT_EQ (ui->messages.size(), shownBefore + 1) << "there is no Arena folder in the scratch home";
    EXPECT_TRUE (ui->messages.back().text.endsWith ("Nothing was changed."));
    EXPECT_TRUE (undo().canUndo());

    click (fileMenu, "New");
    EXPECT_EQ (appModel.dataManager.getFile().getFileName(), "NewVantorDocument.xml");

    // After New the document has no screens, so the input map reports that nothing can be mapped
    // instead of opening a chooser.
    click (exportMaps, "Input Map");
    EXPECT_EQ (ui->messages.back().text, "There is nothing to map yet: no output setup with screens has been imported.");
}

TEST_F (MenuPanelTest, InputMapProposesTheSetupFileAndWritesTheActiveViewsMap)
{
    const auto target = home.getHome().getChildFile ("input.png");
    ui->answer = target;
    click (exportMaps, "Input Map");

    // The chooser starts at the setup's assFile path with ".png" appended.
    EXPECT_EQ (ui->choosers.back().start, juce::File ("/arena/AdvancedOutput.xml.png"));
    const auto image = juce::ImageFileFormat::loadFrom (target);
    // 800 x 400 comes from the x and y properties that setScreens writes on the screens node.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 800, 400));
    // (22, 32) lies inside slice 12's rectangle, which spans x 20 to 35 and y 30 to 45.
    EXPECT_EQ (image.getPixelAt (22, 32).getARGB(), 0xFFFF0000u) << "the first slice of the view in the first colour";
}

TEST_F (MenuPanelTest, OutputMapsWriteOneFilePerScreenOfTheActiveView)
{
    // The active view is limited to screen 2 and slice 21, so only one map file is expected; its
    // width is that screen's outputWidth of 400.
    appModel.views.setVisibleItems (appModel.views.getActiveView().id, { 2 }, { 21 });
    const auto folder = home.getHome().getChildFile ("maps");
    folder.createDirectory();
    ui->answer = folder;
    click (exportMaps, "Output Map(s)");

    EXPECT_FALSE (folder.getChildFile ("Screen 1.png").exists());
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (folder.getChildFile ("Screen 2.png")).getWidth(), 400);
}
} // namespace
