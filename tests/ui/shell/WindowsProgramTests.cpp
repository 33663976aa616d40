// The Windows build of the whole program, run under Wine on the tests' display and driven as a
// user drives it. The Windows tree's test run names the program and its prefix; elsewhere these
// tests skip.

#include "FileMenuPoints.h"
#include "ScreenRegions.h"
#include "SidePanelProgramTest.h"
#include "WindowsProgram.h"
#include "XdoTool.h"

#include "keys/DocumentIds.h"
#include "lookandfeel/Palette.h"

#include <optional>
#include <utility>

using namespace vantor;

namespace
{
    // The fixture's wall: 6 x 3 panels with the ids 101 to 118 in reading order.
    constexpr juce::int64 firstPanel = 101;

    // What the program packs and installs, by the names the host knows them by.
    const char* const pluginNames[] = {
        "FxVantor", "FxVantorBlend", "FxDrumel", "FxDrumelBlend", "FxMorvin", "FxKelsin",
        "FxKelsinEffect", "FxFasko", "FxTesca", "FxPelgro", "FxSorvik", "FxVelt"
    };

    juce::ValueTree readTree (const juce::MemoryBlock& bytes)
    {
        return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    }

    /** The tree with the ids a new document draws at random for its sequences and views set
        to 0: what two starts on the same setup must agree on. */
    juce::ValueTree withoutDrawnIds (juce::ValueTree tree)
    {
        tree = tree.createCopy();
        std::function<void (juce::ValueTree)> clear = [&] (juce::ValueTree node)
        {
            if (node.hasType (DocumentIds::sequence))
                node.setProperty (DocumentIds::uid, 0, nullptr);
            if (node.hasType (DocumentIds::view))
                node.setProperty (DocumentIds::id, 0, nullptr);
            for (auto child : node)
                clear (child);
        };
        clear (tree);
        return tree;
    }

    class WindowsProgramTest : public SidePanelProgramTest
    {
    protected:
        void SetUp() override
        {
            SidePanelProgramTest::SetUp();
            if (! WindowsProgram::isAvailable())
                GTEST_SKIP() << "no Windows build of the program named (VANTOR_WINDOWS_PROGRAM, VANTOR_WINE_PREFIX)";
            build = ProgramBuild::windows;
        }

        /** The unlit slices on screen once the canvas shows all 22, in reading order. Wine
            places a maximised window without a window manager in more than one move, so the
            slices count once two looks a moment apart find them in the same places. */
        juce::Array<juce::Rectangle<int>> findSlices (RunningProgram& program)
        {
            juce::Array<juce::Rectangle<int>> slices, previous;
            waitUntil ([&]
            {
                previous = std::exchange (slices, ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, program.getCanvasArea(), 500));
                if (slices.size() != 22 || slices != previous)
                {
                    juce::Thread::sleep (300);
                    return false;
                }
                return true;
            }, 15000);
            EXPECT_EQ (slices.size(), 22);
            return slices;
        }

        /** Whether one slice of this size is drawn lit, wherever the window now is. */
        bool showsOneLitSlice (RunningProgram& program, juce::Rectangle<int> slice)
        {
            const auto lit = ScreenRegions::find (program.screenshot(), Palette::flatOrangeColour, program.getCanvasArea(), 500);
            return lit.size() == 1 && lit[0].getWidth() == slice.getWidth() && lit[0].getHeight() == slice.getHeight();
        }

        /** Expects the program to show its whole content: the window lies on the screen, and the
            side bar's version label sits in the middle of the window's bottom 50 rows, so the
            content is exactly as tall as the window that shows it (a taller one is cut at the
            bottom, a shorter one leaves a strip of nothing). */
        void expectWholeContentOnScreen (RunningProgram& program)
        {
            constexpr int footHeight = 50, sideBarWidth = 120;
            const auto shot = program.screenshot();
            const auto window = program.getScreenBounds();
            EXPECT_TRUE (shot.getBounds().contains (window)) << "the window lies at " << window.toString();

            const auto foot = window.withTrimmedTop (window.getHeight() - footHeight).withWidth (sideBarWidth);
            juce::Rectangle<int> label;
            for (auto glyph : ScreenRegions::find (shot, Palette::whiteColour, foot, 1))
                label = label.isEmpty() ? glyph : label.getUnion (glyph);
            ASSERT_FALSE (label.isEmpty()) << "no version label at the bottom left of the window at " << window.toString();
            EXPECT_NEAR (label.getCentreY(), foot.getCentreY(), 3)
                << "the version label lies at " << label.toString() << " in the window at " << window.toString();
        }

        /** Clicks the first slice and waits until it is drawn lit or its step reaches the file.
            Wine sometimes hands a just focused window no input although X sends it there (see
            ProgramTest::quit), and may still move the window a little after a click: a click
            that has shown nowhere after a long wait is sent again, wherever the slice is now,
            once the window has the focus anew. What the screen then shows must reach the files. */
        bool clickFirstSliceUntilShownLit (RunningProgram& program)
        {
            refocused = false;
            juce::Rectangle<int> clicked;
            const auto arrived = [&]
            {
                return showsOneLitSlice (program, clicked)
                    || ! ShowReading::getStepSliceIds (show.readSequences(), 0, 0).isEmpty();
            };

            for (int attempt = 1; attempt <= 3; ++attempt)
            {
                if (attempt > 1)
                {
                    std::cerr << "the click did not reach the program: focusing it again" << std::endl;
                    program.refocus();
                    refocused = true;
                    if (arrived())
                        return true; // late, not lost
                }
                const auto slices = findSlices (program);
                if (slices.isEmpty())
                    return false;
                clicked = slices[0];
                // Then away from the slice, which draws itself lighter while hovered.
                if (! program.click (clicked.getCentre()) || ! XdoTool::run ({ "mousemove", "1900", "25" }))
                    return false;
                if (waitUntil (arrived, 10000))
                    return true;
            }
            return false;
        }

        /** Where the test run wants the show the program leaves behind, for the plugin DLLs it
            installed to play (VANTOR_PROGRAM_HANDOFF); nothing when it wants none. */
        void handOver() const
        {
            const juce::File handoff (juce::SystemStats::getEnvironmentVariable ("VANTOR_PROGRAM_HANDOFF", {}));
            if (handoff == juce::File())
                return;
            handoff.deleteRecursively();
            ASSERT_TRUE (show.getDocuments().copyDirectoryTo (handoff.getChildFile ("Documents")));
        }

        /** Whether the last click had to be sent again after focusing the window anew. */
        bool refocused = false;
    };

    TEST_F (WindowsProgramTest, WritesTheExchangeFilesOfTheLinuxBuildAndInstallsTheTwelveDlls)
    {
        // The Linux build on the same setup, first: its files are the reference.
        ScratchShow linuxShow;
        {
            RunningProgram linux (linuxShow, desktop, ProgramBuild::native);
            ASSERT_TRUE (linux.waitUntilReady()) << linux.getProblem();
            quit (linux);
        }

        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();

        EXPECT_EQ (show.readExchangeFile ("slices.dat"), linuxShow.readExchangeFile ("slices.dat"));
        for (auto* name : { "sequences.dat", "views.dat" })
        {
            const auto windows = readTree (show.readExchangeFile (name));
            ASSERT_TRUE (windows.isValid()) << name;
            EXPECT_TRUE (withoutDrawnIds (windows).isEquivalentTo (withoutDrawnIds (readTree (linuxShow.readExchangeFile (name)))))
                << name << ":\n" << windows.toXmlString() << "\nLinux:\n" << readTree (linuxShow.readExchangeFile (name)).toXmlString();
        }

        const auto installed = show.getDocuments().getChildFile ("Resolume Arena/Extra Effects/Vantor");
        EXPECT_EQ (installed.getNumberOfChildFiles (juce::File::findFiles), 12);
        for (auto* name : pluginNames)
        {
            juce::MemoryBlock head;
            juce::FileInputStream (installed.getChildFile (juce::String (name) + ".dll")).readIntoMemoryBlock (head, 2);
            EXPECT_EQ (head, juce::MemoryBlock ("MZ", 2)) << name << ".dll is no Windows library";
        }
        quit (*program);
    }

    TEST_F (WindowsProgramTest, AClickLightsASliceInStepZeroAndCtrlQSavesTheProject)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        ASSERT_TRUE (ShowReading::getStepSliceIds (show.readSequences(), 0, 0).isEmpty());

        // Where the program placed its window, once Wine has carried the placing out.
        ASSERT_EQ (findSlices (*program).size(), 22);
        expectWholeContentOnScreen (*program);

        ASSERT_TRUE (clickFirstSliceUntilShownLit (*program));
        // Where a click moves the window. After the test's own refocusing (a click on the toolbar
        // and an X focus change behind Wine's back, when Wine dropped the first click) Wine may
        // keep its window maximised while the X window takes the restored size: that is the
        // test's doing, not the program's placement.
        if (! refocused)
            expectWholeContentOnScreen (*program);
        else
            std::cerr << "the window was focused anew: its place after the click is not checked" << std::endl;
        EXPECT_TRUE (waitUntil ([&] { return ShowReading::getStepSliceIds (show.readSequences(), 0, 0) == juce::Array<juce::int64> { firstPanel }; }))
            << "step 0 holds " << ShowReading::getStepSliceIds (show.readSequences(), 0, 0).size() << " slices";

        quit (*program);
        const auto project = show.readProject();
        ASSERT_NE (project, nullptr) << "no project saved";
        EXPECT_EQ (ShowReading::getStepSliceIds (ShowReading::getSequences (project.get()), 0, 0), juce::Array<juce::int64> { firstPanel });
        handOver();
    }

    // A logout right after an edit: the end of the session writes it before Windows ends the
    // program.
    TEST_F (WindowsProgramTest, TheEndOfTheSessionRightAfterAnEditKeepsIt)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        ASSERT_TRUE (clickFirstSliceUntilShownLit (*program));

        EXPECT_TRUE (WindowsProgram::endSession()) << "the program refused the end of the session";
        ASSERT_TRUE (program->getProcess().waitForExit (exitTimeoutMs).has_value()) << "the program is still running";
        const auto project = show.readProject();
        ASSERT_NE (project, nullptr) << "no project saved";
        EXPECT_EQ (ShowReading::getStepSliceIds (ShowReading::getSequences (project.get()), 0, 0), juce::Array<juce::int64> { firstPanel });
        EXPECT_EQ (ShowReading::getStepSliceIds (show.readSequences(), 0, 0), juce::Array<juce::int64> { firstPanel });
    }

    // A logout after a save failed: quitting would ask about the edit, but nobody is there to
    // answer, and a question would hold the whole session up.
    TEST_F (WindowsProgramTest, TheEndOfTheSessionAfterAFailedSaveAsksNothing)
    {
        const auto shows = show.getDocuments().getChildFile ("Shows");
        const auto project = shows.getChildFile ("Gig.xml");
        ASSERT_TRUE (shows.createDirectory());
        ASSERT_TRUE (project.replaceWithText (R"(<?xml version="1.0" encoding="UTF-8"?><Vantor version="4.0.3"/>)"));
        ASSERT_TRUE (show.getAppFolder().getChildFile ("preferences/preferences.xml").replaceWithText (
            "<preferences><achievements show=\"0\"/><lastusedfile fullpathname=\"" + WindowsProgram::toWindowsPath (project) + "\"/></preferences>"));
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();

        // Once the start-up's import is saved, the project's folder gives way to a file: no save
        // of it can land any more.
        ASSERT_TRUE (waitUntil ([&] { return project.loadFileAsString().contains ("screens"); })) << "the start-up's save never came";
        ASSERT_TRUE (shows.moveFileTo (show.getDocuments().getChildFile ("Shows moved")));
        ASSERT_TRUE (shows.replaceWithText ("in the way"));
        ASSERT_TRUE (clickFirstSliceUntilShownLit (*program));
        ASSERT_TRUE (waitUntil ([&] { return ! desktop.findWindows ("Oh no! Save error...").isEmpty(); }))
            << "no message about the failed save";

        EXPECT_TRUE (WindowsProgram::endSession()) << "the program refused the end of the session";
        EXPECT_TRUE (program->getProcess().waitForExit (exitTimeoutMs).has_value()) << "the program is still running";
    }

    TEST_F (WindowsProgramTest, TheViewsPanelListsEveryRowOfATallSetupTheFirstTimeItOpens)
    {
        useTallSetup();
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        expectTheFirstViewsPanelToListEveryRow (*program);
        quit (*program);
    }

    class WindowsKeysAfterARenameTest : public WindowsProgramTest,
                                        public testing::WithParamInterface<ClosingRename>
    {
    };

    // The step key is sent once, with no new focusing of the window before it: only Ctrl+Q
    // after it may be sent again (see ProgramTest::quit).
    TEST_P (WindowsKeysAfterARenameTest, TheMainWindowHasTheKeysOnceTheNameEditorClosesByKey)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        expectTheKeysAfterARename (*program, GetParam());
    }

    INSTANTIATE_TEST_SUITE_P (Windows, WindowsKeysAfterARenameTest, testing::ValuesIn (closingRenames),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (WindowsProgramTest, ASetupWrittenAfterAStartWithoutOneIsShownAtTheNextStart)
    {
        ASSERT_TRUE (show.getDocuments().getChildFile ("Resolume Arena").deleteRecursively());
        {
            auto program = start();
            ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
            quit (*program);
        }
        ASSERT_EQ (ShowReading::getSlicesPerView (show.readViews()), juce::Array<int> { 0 })
            << "the first start saves its first view without slices";

        ASSERT_TRUE (show.writeArenaFolder());
        auto program = startAgain();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        findSlices (*program);
        EXPECT_TRUE (waitUntil ([this] { return ShowReading::getSlicesPerView (show.readViews()) == juce::Array<int> { 22 }; }, 5000))
            << "the first view of views.dat lists " << ShowReading::getSlicesPerView (show.readViews())[0] << " slices";
        quit (*program);
    }

    TEST_F (WindowsProgramTest, ASecondStartExitsAndLeavesOneWindow)
    {
        auto first = start();
        ASSERT_NE (first->getWindow(), 0u) << first->getProcess().getOutput();

        auto second = RunningProgram::launch (show, "second-output.txt", ProgramBuild::windows);
        const auto exitCode = second->waitForExit (exitTimeoutMs);
        ASSERT_TRUE (exitCode.has_value()) << "the second instance is still running";
        EXPECT_EQ (*exitCode, 0) << second->getOutput();
        EXPECT_TRUE (first->getProcess().isRunning());
        EXPECT_EQ (desktop.findWindows ("Vantor").size(), 1);

        // The second instance's start reached the first one inside Wine, which may have moved
        // the X focus: give it back, as a window manager would.
        ASSERT_TRUE (XdoTool::run ({ "windowfocus", juce::String (static_cast<juce::int64> (first->getWindow())) }));
        quit (*first);
    }

    //==============================================================================
    /** A Save As under a name whose dots make no extension, into a show folder that does or
        does not hold a project of that name already. */
    struct DatedSaveAs
    {
        const char* name;
        bool projectExists; // "Gig 12.05.2025.xml" holds another show before the start
    };

    void PrintTo (const DatedSaveAs& saveAs, std::ostream* out) { *out << saveAs.name; }

    const DatedSaveAs datedSavesAs[] = { { "NewProject", false }, { "ExistingProject", true } };

    /** The Windows program with its choosers: the system's file dialogs that the File panel's
        Save As and Load open. */
    class WindowsChooserTest : public WindowsProgramTest
    {
    protected:
        static constexpr const char* saveAsTitle = "Save file as...";
        static constexpr const char* loadTitle = "Load Vantor document...";

        /** A chooser and the questions that come with it: Wine's own question and the program's
            carry the chooser's title, which is all X knows of them. */
        juce::Array<unsigned long> findChooserWindows (RunningProgram& program, const juce::String& title)
        {
            return desktop.findWindows (title, program.getProcess().getPid());
        }

        juce::Array<unsigned long> findSaveAsWindows (RunningProgram& program)
        {
            return findChooserWindows (program, saveAsTitle);
        }

        /** Gives the window the X focus, as a window manager focuses a window that opens (Wine
            leaves it where it was); whether it took it. */
        static bool focus (unsigned long window)
        {
            return XdoTool::run ({ "windowfocus", juce::String (static_cast<juce::int64> (window)) })
                && waitUntil ([&] { return XdoTool::isFocused (window); }, 500);
        }

        unsigned long openSaveAsChooser (RunningProgram& program)
        {
            return openChooser (program, FileMenuPoints::saveAsButton, saveAsTitle);
        }

        /** Opens the File panel and presses its button that opens the chooser with this title;
            the chooser's window once it is there, else 0. The panel is open once the place of
            the button looks other than before. A press that brought up nothing after a long wait
            (the chooser's first opening in a fresh prefix takes a while) is sent again once the
            main window has the focus anew, but only while the panel is still there: a press
            that arrived closed it. */
        unsigned long openChooser (RunningProgram& program, juce::Point<int> button, const juce::String& title)
        {
            const auto buttonArea = [&]
            {
                return juce::Rectangle<int> (120, 40).withCentre (program.getScreenBounds().getPosition() + button);
            };
            const auto closed = program.screenshot().getClippedImage (buttonArea());
            const auto showsMenu = [&] { return ! isSameImage (program.screenshot().getClippedImage (buttonArea()), closed); };
            if (! clickUntil (program, FileMenuPoints::fileTab, showsMenu))
                return 0;

            unsigned long chooser = 0;
            const auto chooserShown = [&]
            {
                const auto windows = findChooserWindows (program, title);
                chooser = windows.size() == 1 ? windows.getFirst() : 0;
                return chooser != 0;
            };
            for (int attempt = 1; attempt <= 3; ++attempt)
            {
                if (attempt > 1)
                {
                    if (! showsMenu())
                        break;
                    std::cerr << title << " did not come up: focusing the window again" << std::endl;
                    program.refocus();
                }
                if (! program.click (program.getScreenBounds().getPosition() + button))
                    return 0;
                if (waitUntil (chooserShown, retryAfterMs))
                    return chooser;
            }
            waitUntil (chooserShown, retryAfterMs);
            return chooser;
        }

        /** Whether the chooser shows selected text in its foot, where its name box is: Wine
            draws a selection on a saturated blue that nothing else there shows. */
        bool showsSelectedName (RunningProgram& program, unsigned long chooser)
        {
            const auto bounds = desktop.getScreenBounds (chooser);
            const auto shot = program.screenshot();
            int selected = 0;
            for (int y = bounds.getBottom() - 60; y < bounds.getBottom() - 30; ++y)
                for (int x = bounds.getX(); x < bounds.getRight(); x += 2)
                {
                    const auto pixel = shot.getPixelAt (x, y);
                    if (pixel.getBlue() > 200 && pixel.getRed() < 100)
                        ++selected;
                }
            return selected > 100;
        }

        /** Types the name over the one in the chooser's name box and confirms it. Wine's name box
            knows no Ctrl+A: Home and Shift+End select its text, sent again with the chooser
            focused anew until the selection shows, so that the name takes the old one's place
            even when Wine drops the first keys to a just focused window. */
        bool enterName (RunningProgram& program, unsigned long chooser, const juce::String& name)
        {
            const bool selected = waitUntil ([&]
            {
                return focus (chooser) && program.key ("Home") && program.key ("shift+End")
                    && waitUntil ([&] { return showsSelectedName (program, chooser); }, 2000);
            }, 15000);
            return selected
                && XdoTool::run ({ "type", "--delay", "20", name })
                && program.key ("Return");
        }

        /** Answers each question that comes up beside the chooser with its first button (Wine's
            "Yes", the program's "Replace") until `done` holds with no question open; how many
            came, or nothing when `done` never came or a question would not close. A question is
            focused as it opens, and its Return sent again when Wine dropped it. */
        std::optional<int> agreeToEachQuestionUntil (RunningProgram& program, unsigned long chooser, const std::function<bool()>& done)
        {
            unsigned long question = 0;
            int questions = 0;
            while (waitUntil ([&] { return (question = findQuestion (program, chooser)) != 0 || done(); }, 20000))
            {
                if (question == 0)
                    return questions;

                ++questions;
                if (! closeByKey (program, question, saveAsTitle, "Return"))
                    return std::nullopt;
            }
            return std::nullopt;
        }

        /** The question open beside the Save As chooser, else 0. */
        unsigned long findQuestion (RunningProgram& program, unsigned long chooser)
        {
            unsigned long question = 0;
            for (auto window : findSaveAsWindows (program))
                if (window != chooser)
                    question = window;
            return question;
        }


        /** Closes the window (a chooser, or a question or message titled alike) with this key,
            once it has the focus as a window manager gives it to a window that opens; whether
            it closed. A key that Wine dropped is sent again with the window focused anew. */
        bool closeByKey (RunningProgram& program, unsigned long window, const juce::String& title, const juce::String& key)
        {
            const auto closed = [&] { return ! findChooserWindows (program, title).contains (window); };
            for (int attempt = 1; attempt <= 3; ++attempt)
            {
                if (attempt > 1)
                    std::cerr << title << " did not close: focusing it again" << std::endl;
                if (focus (window) && program.key (key) && waitUntil (closed, 5000))
                    return true;
            }
            return false;
        }

        /** Lets pass the moment a user takes to see that a window has closed, before the keys
            that follow. Wine goes on tearing the system's dialog down for some milliseconds after
            its window has left the screen, and keys typed then reach the dialog's thread, not the
            program's window; JUCE's chooser held the keys up for two seconds more. */
        static void letTheCloseBeSeen() { juce::Thread::sleep (250); }

        /** Writes a project of another show, with a sequence of its own. */
        static bool writeAnotherShow (const juce::File& project)
        {
            return project.getParentDirectory().createDirectory()
                && project.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Vantor version=\"4.0.3\">\n"
                                            "  <sequences><sequence name=\"Encore\"/></sequences>\n</Vantor>\n");
        }

        /** Whether the project holds the program's show, as the first save after a Save As to it
            writes it: the screens of the setup and the first sequence of a new show, not another
            show's. */
        static bool holdsTheProgramsShow (const juce::File& project)
        {
            const auto saved = juce::parseXML (project);
            const auto* screens = saved != nullptr ? saved->getChildByName ("screens") : nullptr;
            return screens != nullptr && screens->getNumChildElements() > 0
                && ShowReading::getSequences (saved.get()).getChild (0)[DocumentIds::name].toString() == "Sequence 1";
        }

        /** The project the preferences name for the next start, as Windows names it; empty when
            they name none. */
        juce::String getNextStartsProject() const
        {
            const auto preferences = juce::parseXML (show.getAppFolder().getChildFile ("preferences/preferences.xml"));
            const auto* lastUsed = preferences != nullptr ? preferences->getChildByName ("lastusedfile") : nullptr;
            return lastUsed != nullptr ? lastUsed->getStringAttribute ("fullpathname") : juce::String();
        }
    };

    class WindowsSaveAsTest : public WindowsChooserTest,
                              public testing::WithParamInterface<DatedSaveAs>
    {
    };

    // A show named after its date: the dots of "Gig 12.05.2025" make no extension, and the
    // project must be "Gig 12.05.2025.xml", which Load lists. Wine's save dialog adds ".xml"
    // itself and asks itself about a file of that name that exists; the program adds it to a
    // name that comes without, and asks then. Either way the user is asked once, and only
    // when a project would be replaced.
    TEST_P (WindowsSaveAsTest, ADatedNameWritesOneProjectFileAndAsksOnceBeforeReplacingIt)
    {
        const auto folder = show.getAppFolder();
        const auto project = folder.getChildFile ("Gig 12.05.2025.xml");
        if (GetParam().projectExists)
        {
            ASSERT_TRUE (writeAnotherShow (project));
        }

        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        letTheStartSettle();
        const auto chooser = openSaveAsChooser (*program);
        ASSERT_NE (chooser, 0u) << "Save As brought up no chooser";
        ASSERT_TRUE (enterName (*program, chooser, "Gig 12.05.2025")) << "the name could not be typed into the chooser";

        const auto questions = agreeToEachQuestionUntil (*program, chooser, [&]
        {
            return findSaveAsWindows (*program).isEmpty() && holdsTheProgramsShow (project);
        });
        EXPECT_TRUE (questions.has_value()) << "the show never reached " << project.getFileName() << ", or a question stayed open";
        if (questions.has_value())
        {
            EXPECT_EQ (*questions, GetParam().projectExists ? 1 : 0) << "questions before the show went to " << project.getFileName();
        }

        // The chooser and its questions are gone; a window manager would give the main window
        // the focus back.
        program->refocus();
        quit (*program);

        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "Gig*"))
            names.add (file.getFileName());
        EXPECT_EQ (names.joinIntoString (", "), project.getFileName());
        EXPECT_TRUE (holdsTheProgramsShow (project)) << project.loadFileAsString();
        EXPECT_TRUE (getNextStartsProject().equalsIgnoreCase (WindowsProgram::toWindowsPath (project)))
            << "the next start opens " << getNextStartsProject();
    }

    INSTANTIATE_TEST_SUITE_P (Windows, WindowsSaveAsTest, testing::ValuesIn (datedSavesAs),
                              [] (const auto& info) { return std::string (info.param.name); });

    // The dialog asks before Save As replaces "Target.xml", the user answers "No" and then
    // cancels the dialog: that Save As chose nothing. Neither the next Save As, under another
    // name, nor a Load may take the refused file either, so the other show's project stays
    // as it was, byte for byte.
    TEST_F (WindowsChooserTest, ASaveAsCancelledAfterRefusingToReplaceAProjectNeverWritesIt)
    {
        const auto target = show.getAppFolder().getChildFile ("Target.xml");
        const auto other = show.getAppFolder().getChildFile ("Other.xml");
        ASSERT_TRUE (writeAnotherShow (target));
        juce::MemoryBlock targetBytes;
        ASSERT_TRUE (target.loadFileAsData (targetBytes));

        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        letTheStartSettle();
        auto chooser = openSaveAsChooser (*program);
        ASSERT_NE (chooser, 0u) << "Save As brought up no chooser";
        ASSERT_TRUE (enterName (*program, chooser, "Target")) << "the name could not be typed into the chooser";
        unsigned long question = 0;
        ASSERT_TRUE (waitUntil ([&] { return (question = findQuestion (*program, chooser)) != 0; }))
            << "an existing project's name was taken without a question";
        ASSERT_TRUE (closeByKey (*program, question, saveAsTitle, "n")) << "\"No\" did not close the question";
        ASSERT_TRUE (findSaveAsWindows (*program).contains (chooser)) << "the chooser closed with the question";
        ASSERT_TRUE (closeByKey (*program, chooser, saveAsTitle, "Escape"));

        chooser = openSaveAsChooser (*program);
        ASSERT_NE (chooser, 0u) << "the second Save As brought up no chooser";
        ASSERT_TRUE (enterName (*program, chooser, "Other")) << "the name could not be typed into the chooser";
        const auto questions = agreeToEachQuestionUntil (*program, chooser, [&]
        {
            return findSaveAsWindows (*program).isEmpty() && holdsTheProgramsShow (other);
        });
        EXPECT_EQ (questions, std::optional<int> (0)) << "the show never reached " << other.getFileName() << " without a question";

        const auto load = openChooser (*program, FileMenuPoints::loadButton, loadTitle);
        ASSERT_NE (load, 0u) << "Load brought up no chooser";
        ASSERT_TRUE (closeByKey (*program, load, loadTitle, "Escape"));

        program->refocus();
        quit (*program);
        juce::MemoryBlock bytesNow;
        EXPECT_TRUE (target.loadFileAsData (bytesNow) && bytesNow == targetBytes)
            << "the refused project was written:\n" << target.loadFileAsString();
        EXPECT_TRUE (holdsTheProgramsShow (other)) << other.loadFileAsString();
        EXPECT_TRUE (getNextStartsProject().equalsIgnoreCase (WindowsProgram::toWindowsPath (other)))
            << "the next start opens " << getNextStartsProject();
    }

    // Each chooser had the keys while it was open; closed, it leaves them to the main window at
    // once: the keyboard map adds a step after each, and Ctrl+Q quits. No key is sent twice and
    // nothing is clicked or focused between a chooser's close and its keys (unlike
    // ProgramTest::quit, which may focus the window again).
    TEST_F (WindowsChooserTest, TheMainWindowHasTheKeysOnceAChooserClosesByKey)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u) << program->getProcess().getOutput();
        letTheStartSettle();

        const std::pair<juce::Point<int>, const char*> choosers[] { { FileMenuPoints::saveAsButton, saveAsTitle },
                                                                    { FileMenuPoints::loadButton, loadTitle } };
        for (const auto& [button, title] : choosers)
        {
            const auto chooser = openChooser (*program, button, title);
            ASSERT_NE (chooser, 0u) << title << " did not open";
            ASSERT_TRUE (closeByKey (*program, chooser, title, "Escape"));
            letTheCloseBeSeen();
            ASSERT_TRUE (program->key ("alt+Right"));
        }

        ASSERT_TRUE (program->key ("ctrl+q"));
        const auto exitCode = program->getProcess().waitForExit (exitTimeoutMs);
        ASSERT_TRUE (exitCode.has_value()) << "Ctrl+Q did not reach the program";
        EXPECT_EQ (*exitCode, 0) << program->getProcess().getOutput();
        const auto project = show.readProject();
        ASSERT_NE (project, nullptr);
        EXPECT_EQ (ShowReading::getLastStep (ShowReading::getSequences (project.get()), 0), 17)
            << "a step key after a window closed did not reach the keyboard map";
    }
}
