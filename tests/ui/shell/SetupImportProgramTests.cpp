#include "GeneratedSetup.h"
#include "ProgramTest.h"
#include "ScreenRegions.h"
#include "XdoTool.h"

#include "lookandfeel/Palette.h"
#include "setup/OutputSetupWatcher.h"

using namespace vantor;

namespace
{
    // The fixture's first wall panel, the top-left slice on the canvas.
    constexpr juce::int64 firstPanelId = 101;

    class SetupImportTest : public ProgramTest
    {
    protected:
        juce::File setupFile() const
        {
            return show.getDocuments().getChildFile ("Resolume Arena/Presets/Advanced Output/Stage Show.xml");
        }

        /** Saves the setup changed by `change`, dated ahead so the watcher takes it for newer
            whatever the file system's time resolution. */
        void rewriteSetup (const std::function<void (juce::XmlElement& screens)>& change) const
        {
            auto setup = juce::parseXML (setupFile());
            ASSERT_NE (setup, nullptr);
            auto* screens = setup->getChildByName ("ScreenSetup")->getChildByName ("screens");
            ASSERT_NE (screens, nullptr);
            change (*screens);
            ASSERT_TRUE (setupFile().replaceWithText (setup->toString()));
            setupFile().setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (++datedAhead));
        }

        /** Lights the top-left slice in step 0 with a click and waits for "sequences.dat". */
        void lightTheFirstSlice (RunningProgram& program)
        {
            juce::Array<juce::Rectangle<int>> slices;
            ASSERT_TRUE (waitUntil ([&]
            {
                slices = ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, program.getCanvasArea(), 500);
                return ! slices.isEmpty();
            }, 5000)) << "no slice on the canvas";
            ASSERT_TRUE (program.click (slices[0].getCentre()));
            ASSERT_TRUE (waitUntil ([this] { return litInStepZero() == juce::Array<juce::int64> { firstPanelId }; }));
        }

        juce::Array<juce::int64> litInStepZero() const
        {
            return ShowReading::getStepSliceIds (show.readSequences(), 0, 0);
        }

        int slicesInSlicesFile() const
        {
            const auto data = show.readExchangeFile ("slices.dat");
            return juce::ValueTree::readFromData (data.getData(), data.getSize()).getNumChildren();
        }

        /** The slices of every screen the saved project holds. */
        int slicesInProject() const
        {
            const auto project = show.readProject();
            const auto* screens = project != nullptr ? project->getChildByName ("screens") : nullptr;
            int count = 0;
            for (int i = 0; screens != nullptr && i < screens->getNumChildElements(); ++i)
                count += screens->getChildElement (i)->getNumChildElements();
            return count;
        }

        mutable int datedAhead = 5;
    };

    TEST_F (SetupImportTest, ASetupSavedWithoutScreensLeavesTheShowAsItWas)
    {
        auto program = start();
        lightTheFirstSlice (*program);
        ASSERT_EQ (slicesInSlicesFile(), 22);
        ASSERT_TRUE (waitUntil ([this] { return slicesInProject() == 22; })) << "the deferred save did not come";
        const auto arenasSetup = setupFile().loadFileAsString();

        rewriteSetup ([] (juce::XmlElement& screens) { screens.deleteAllChildElements(); });
        // Long enough for the watcher to see the empty setup and for a save that followed to land.
        juce::Thread::sleep (OutputSetupWatcher::pollIntervalMs * 3);

        EXPECT_EQ (litInStepZero(), juce::Array<juce::int64> { firstPanelId });
        EXPECT_EQ (slicesInSlicesFile(), 22);
        EXPECT_EQ (slicesInProject(), 22);

        // Arena has finished the preset: without its floor, the wall (with the lit slice) stays.
        ASSERT_TRUE (setupFile().replaceWithText (arenasSetup));
        rewriteSetup ([] (juce::XmlElement& screens)
        {
            screens.removeChildElement (screens.getChildByAttribute ("name", "Floor"), true);
        });
        EXPECT_TRUE (waitUntil ([this] { return slicesInSlicesFile() == 18; })) << "the watcher no longer imports";
        EXPECT_EQ (litInStepZero(), juce::Array<juce::int64> { firstPanelId });
        quit (*program);
    }
} // namespace

//==============================================================================
namespace
{
    // In the main window: the File tab at the top of the side bar, and the Relink button of its
    // menu, which opens beside the side bar below the toolbar.
    const juce::Point<int> fileTab { 60, 75 };
    const juce::Point<int> relinkButton { 187, 225 };

    /** The stage show's 22 slices, written by an Arena that is first run after the program. */
    class FirstStartProgramTest : public ProgramTest
    {
    protected:
        juce::File arenaFolder() const { return show.getDocuments().getChildFile ("Resolume Arena"); }

        juce::Array<int> slicesPerView() const { return ShowReading::getSlicesPerView (show.readViews()); }

        /** Waits until the canvas draws every slice of the stage show and "views.dat" has the
            first view list them all. */
        void expectEverySliceShown (RunningProgram& program) const
        {
            // Away from the slices, which draw themselves lighter while hovered.
            ASSERT_TRUE (XdoTool::run ({ "mousemove", "1900", "25" }));
            int drawn = 0;
            EXPECT_TRUE (waitUntil ([&]
            {
                drawn = ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, program.getCanvasArea(), 500).size();
                return drawn == 22;
            }, 5000)) << drawn << " slices on the canvas";
            EXPECT_TRUE (waitUntil ([this] { return slicesPerView() == juce::Array<int> { 22 }; }, 5000))
                << "the first view of views.dat lists " << slicesPerView()[0] << " slices";
        }
    };

    TEST_F (FirstStartProgramTest, ASetupWrittenAfterAStartWithoutOneIsShownAtTheNextStart)
    {
        ASSERT_TRUE (arenaFolder().deleteRecursively());
        {
            auto program = start();
            quit (*program);
        }
        ASSERT_EQ (slicesPerView(), juce::Array<int> { 0 }) << "the first start saves its first view without slices";

        ASSERT_TRUE (show.writeArenaFolder());
        auto program = startAgain();
        expectEverySliceShown (*program);
        quit (*program);
    }

    TEST_F (FirstStartProgramTest, RelinkShowsAShowSavedWithAFirstViewListingNothing)
    {
        {
            auto program = start();
            quit (*program);
        }
        // As earlier versions saved a show whose setup arrived after its first start.
        auto project = show.readProject();
        ASSERT_NE (project, nullptr);
        auto* firstView = project->getChildByName ("views")->getChildByName ("view");
        ASSERT_NE (firstView, nullptr);
        for (auto* list : { "screens", "slices" })
            firstView->getChildByName (list)->deleteAllChildElements();
        ASSERT_TRUE (show.getProjectFile().replaceWithText (project->toString()));

        auto program = startAgain();
        ASSERT_EQ (slicesPerView(), juce::Array<int> { 0 });
        const auto window = program->getScreenBounds().getTopLeft();
        ASSERT_TRUE (program->click (window + fileTab));
        ASSERT_TRUE (program->click (window + relinkButton));
        expectEverySliceShown (*program);
        quit (*program);
    }
} // namespace

//==============================================================================
namespace
{
    /** A show whose Arena uses a generated setup of this many slices, one screen. */
    void useGeneratedSetup (const ScratchShow& show, int slices)
    {
        const auto arena = show.getDocuments().getChildFile ("Resolume Arena");
        ASSERT_TRUE (arena.getChildFile ("Presets/Advanced Output/Large.xml")
                         .replaceWithText (GeneratedSetup::makeText (1, slices)));
        ASSERT_TRUE (arena.getChildFile ("Preferences/AdvancedOutput.xml")
                         .replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                           "<XmlState name=\"AdvancedOutput\" presetFile=\"Large\"/>\n"));
    }

    class LargeSetupProgramTest : public ProgramTest
    {
    protected:
        /** Whether the progress dialog of the program is on screen. */
        bool isProgressShowing (RunningProgram& program)
        {
            return ! desktop.findWindows ("Hang on...", program.getProcess().getPid()).isEmpty();
        }

        int slicesInSlicesFile() const
        {
            const auto data = show.readExchangeFile ("slices.dat");
            return juce::ValueTree::readFromData (data.getData(), data.getSize()).getNumChildren();
        }
    };

    // The title of the progress dialog, centred on the screen.
    const juce::Point<int> progressTitle { 960, 345 };

    // Just over the size read in the background, so the test stays quick.
    constexpr int largeSetupSlices = 3500;

    TEST_F (LargeSetupProgramTest, StartsUnderTheProgressDialogAndTakesTheSetupWhenRead)
    {
        useGeneratedSetup (show, largeSetupSlices);
        RunningProgram program (show, desktop);

        EXPECT_TRUE (waitUntil ([&] { return isProgressShowing (program); }, 20000)) << "no progress dialog";
        ASSERT_TRUE (waitUntil ([this] { return slicesInSlicesFile() == largeSetupSlices; }, 60000))
            << "the setup never landed\n" << program.getProcess().getOutput();
        EXPECT_TRUE (waitUntil ([&] { return ! isProgressShowing (program); }, 5000)) << "the progress dialog stayed";

        ASSERT_TRUE (program.waitUntilReady()) << program.getProblem();
        quit (program);
    }

    struct BusyQuit
    {
        const char* name;
        std::function<void (XDesktop&, RunningProgram&)> quit;
    };

    void PrintTo (const BusyQuit& path, std::ostream* out) { *out << path.name; }

    class BusyQuitTest : public LargeSetupProgramTest,
                         public testing::WithParamInterface<BusyQuit>
    {
    };

    // A setup large enough that the read is still under way when the request comes.
    TEST_P (BusyQuitTest, QuitsPromptlyWhileTheSetupIsRead)
    {
        useGeneratedSetup (show, 30000);
        RunningProgram program (show, desktop);
        ASSERT_TRUE (waitUntil ([&] { return isProgressShowing (program); }, 20000)) << "no progress dialog";

        GetParam().quit (desktop, program);
        const auto exitCode = program.getProcess().waitForExit (exitTimeoutMs);
        ASSERT_TRUE (exitCode.has_value()) << "the program did not quit\n" << program.getProcess().getOutput();
        EXPECT_EQ (*exitCode, 0) << program.getProcess().getOutput();
        EXPECT_TRUE (desktop.findWindows ("Vantor").isEmpty());
        // The document in use, still without the screens, was saved as at any quit.
        EXPECT_NE (show.readProject(), nullptr);
    }

    INSTANTIATE_TEST_SUITE_P (Program, BusyQuitTest,
                              testing::Values (BusyQuit { "CtrlQ", [] (XDesktop&, RunningProgram&)
                                                          {
                                                              // A click on the dialog's title gives it the keys
                                                              // (the display has no window manager to do so).
                                                              XdoTool::click (progressTitle);
                                                              XdoTool::key ("ctrl+q");
                                                          } },
                                               BusyQuit { "CloseButton", [] (XDesktop& desktop, RunningProgram& program)
                                                          {
                                                              // The main window is the program's only window
                                                              // titled so, shown once its content is built.
                                                              juce::Array<unsigned long> windows;
                                                              waitUntil ([&]
                                                              {
                                                                  windows = desktop.findWindows ("Vantor", program.getProcess().getPid());
                                                                  return windows.size() == 1;
                                                              }, 5000);
                                                              for (auto window : windows)
                                                                  desktop.requestClose (window);
                                                          } }),
                              [] (const auto& info) { return std::string (info.param.name); });
} // namespace
