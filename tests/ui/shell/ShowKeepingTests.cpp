#include "DialogProgramTest.h"
#include "ScreenRegions.h"
#include "XdoTool.h"

#include "lookandfeel/Palette.h"

using namespace vantor;

namespace
{
    using Ids = juce::Array<juce::int64>;

    // The fixture's first wall panel, the canvas's first slice in reading order.
    constexpr juce::int64 firstPanelId = 101;

    // In the main window: the File tab at the top of the side bar, and the New button at the top
    // of its menu, which opens beside the side bar below the toolbar.
    const juce::Point<int> fileTab { 60, 75 };
    const juce::Point<int> newButton { 187, 75 };

    /** Shows a user keeps: the scratch document a user works in until a Save As, and the
        exchange files the plugins show. */
    class ShowKeepingTest : public DialogProgramTest
    {
    protected:
        juce::File scratchFile (int number = 1) const
        {
            return show.getAppFolder().getChildFile (number == 1 ? juce::String ("NewVantorDocument.xml")
                                                                 : "NewVantorDocument " + juce::String (number) + ".xml");
        }

        static Ids litInStepZero (const juce::File& project)
        {
            const auto xml = juce::parseXML (project);
            return ShowReading::getStepSliceIds (ShowReading::getSequences (xml.get()), 0, 0);
        }

        /** Clicks the canvas's first slice into step 0, once the canvas shows all 22. */
        void lightFirstSlice (RunningProgram& program)
        {
            juce::Array<juce::Rectangle<int>> slices;
            ASSERT_TRUE (waitUntil ([&]
            {
                slices = ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, program.getCanvasArea(), 500);
                return slices.size() == 22;
            }, 5000)) << slices.size() << " slices on the canvas";
            ASSERT_TRUE (program.click (slices[0].getCentre()));
        }

        static constexpr const char* exchangeNames[] = { "sequences.dat", "views.dat", "slices.dat" };

        juce::StringPairArray readExchangeFiles() const
        {
            juce::StringPairArray files;
            for (auto* name : exchangeNames)
                files.set (name, show.readExchangeFile (name).toBase64Encoding());
            return files;
        }

        void expectExchangeFiles (const juce::StringPairArray& expected, const char* when) const
        {
            for (auto* name : exchangeNames)
                EXPECT_EQ (show.readExchangeFile (name).toBase64Encoding(), expected[name]) << name << " was rewritten " << when;
        }
    };

    // The sequence a user met: the project of a lit show cut short, then starts without an edit.
    TEST_F (ShowKeepingTest, TheExchangeFilesOfAnUnreadableProjectStayAsTheyAreAtEveryStartWithoutAnEdit)
    {
        {
            auto program = start();
            lightFirstSlice (*program);
            ASSERT_TRUE (waitUntil ([&] { return litInStepZero (scratchFile()) == Ids { firstPanelId }; }))
                << "the lit slice was not saved";
            quit (*program);
        }
        ASSERT_EQ (ShowReading::getStepSliceIds (show.readSequences(), 0, 0), Ids { firstPanelId });
        const auto exchangeFiles = readExchangeFiles();

        juce::MemoryBlock cut;
        ASSERT_TRUE (scratchFile().loadFileAsData (cut));
        cut.setSize (cut.getSize() / 2);
        ASSERT_TRUE (scratchFile().replaceWithData (cut.getData(), cut.getSize()));

        // The next start says which file it could not read and works in a stand-in.
        {
            std::unique_ptr<RunningProgram> program;
            const auto loadError = startShowing (program, loadErrorTitle);
            ASSERT_NE (loadError, 0u) << "the unreadable project was not told\n" << program->getProcess().getOutput();
            ASSERT_TRUE (pressFirstButton (*program, loadError, loadErrorTitle));
            ASSERT_TRUE (program->waitUntilReady()) << program->getProblem();
            EXPECT_TRUE (waitUntil ([&] { return juce::parseXML (scratchFile (2)) != nullptr; }, 5000))
                << "the document in use was not saved";
            quit (*program);
        }
        EXPECT_EQ (show.getProjectFile(), scratchFile (2));
        expectExchangeFiles (exchangeFiles, "at the start that told");

        // The start after it opens the stand-in without a word, and still leaves them alone.
        {
            auto program = start();
            EXPECT_TRUE (desktop.findWindows (loadErrorTitle, program->getProcess().getPid()).isEmpty());
            quit (*program);
        }
        EXPECT_EQ (show.getProjectFile(), scratchFile (2));
        expectExchangeFiles (exchangeFiles, "at the start after it");

        juce::MemoryBlock kept;
        ASSERT_TRUE (scratchFile().loadFileAsData (kept));
        EXPECT_EQ (kept, cut) << "the unreadable project was changed";
    }

    TEST_F (ShowKeepingTest, NewLeavesTheLitScratchShowInItsFileAndStartsInTheNextOne)
    {
        auto program = start();
        lightFirstSlice (*program);
        ASSERT_TRUE (waitUntil ([&] { return litInStepZero (scratchFile()) == Ids { firstPanelId }; }))
            << "the lit slice was not saved";

        const auto window = program->getScreenBounds().getTopLeft();
        ASSERT_TRUE (program->click (window + fileTab));
        ASSERT_TRUE (program->click (window + newButton));

        // The new show is saved a second after New, into a file of its own.
        EXPECT_TRUE (waitUntil ([&] { return show.getProjectFile() == scratchFile (2) && juce::parseXML (scratchFile (2)) != nullptr; }, 5000))
            << "the new show is not in " << scratchFile (2).getFileName() << ": the preferences name " << show.getProjectFile().getFileName();
        EXPECT_TRUE (litInStepZero (scratchFile (2)).isEmpty());
        EXPECT_EQ (litInStepZero (scratchFile()), Ids { firstPanelId }) << "the show left behind was dropped";
        quit (*program);
        EXPECT_EQ (litInStepZero (scratchFile()), Ids { firstPanelId }) << "the show left behind was dropped";
    }
} // namespace
