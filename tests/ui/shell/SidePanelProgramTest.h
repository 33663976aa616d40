#pragma once

#include "ProgramTest.h"
#include "ScreenRegions.h"
#include "SetupText.h"
#include "XdoTool.h"

#include "keys/DocumentIds.h"
#include "lookandfeel/Palette.h"

#include <iterator>

/** How the name editor of the first sequence in the Sequences panel is left, and the name the
    sequence has after it. */
struct ClosingRename
{
    const char* name;
    const char* key;
    const char* savedName;
};

inline void PrintTo (const ClosingRename& closing, std::ostream* out) { *out << closing.name; }

inline const ClosingRename closingRenames[] = { { "Return", "Return", "Encore" }, { "Escape", "Escape", "Sequence 1" } };

/** A whole-program test of the side bar's panels, for either build: the panels open beside the
    side bar, below the toolbar, and are found by their place in the main window. */
class SidePanelProgramTest : public ProgramTest
{
protected:
    /** Lets a moment pass after the program is ready, as it passes before a user's first
        action. The start-up's own late steps are over by then: the panels' first height
        animations, and the content's request for the focus a second after it was made, which
        would hand the keys back by itself. A test that acted earlier could not see what the
        user sees after them. */
    static void letTheStartSettle() { juce::Thread::sleep (1500); }

    /** Clicks a point of the main window, counted from its top left, until `shown` answers
        true; whether it did. A click while the program is still busy starting up can go
        unanswered, and Wine may hand a just focused window no input: its window is focused
        anew before the next try. */
    bool clickUntil (RunningProgram& program, juce::Point<int> inWindow, const std::function<bool()>& shown)
    {
        int attempts = 0;
        return waitUntil ([&]
        {
            if (attempts++ > 0 && program.getBuild() == ProgramBuild::windows)
                program.refocus();
            return program.click (program.getScreenBounds().getPosition() + inWindow) && waitUntil (shown, 2000);
        }, 15000);
    }

    /** Whether two pictures of the same size show the same pixels. */
    static bool isSameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    /** The show's Arena setup becomes the tall one of two screens (vantor::test::tallScreens). */
    void useTallSetup()
    {
        const auto setup = show.getDocuments().getChildFile ("Resolume Arena/Presets/Advanced Output/Stage Show.xml");
        ASSERT_TRUE (setup.replaceWithText (vantor::test::makeTallSetupText()));
    }

    /** The rows of the open Views panel that show an eye (a screen's or a slice's): the eyes
        stand in a column at the panel's left edge. */
    int countRowsShowingAnEye (RunningProgram& program)
    {
        const auto window = program.getScreenBounds();
        const juce::Rectangle<int> eyes (window.getX() + panelLeft, window.getY() + panelTop, 45, window.getHeight() - panelTop);
        return ScreenRegions::countBands (program.screenshot(), vantor::Palette::flatOrangeColour, eyes);
    }

    /** Opens the Views panel for the first time on the tall setup, and expects a row with an
        eye for each screen and each slice of it. */
    void expectTheFirstViewsPanelToListEveryRow (RunningProgram& program)
    {
        letTheStartSettle();
        ASSERT_TRUE (clickUntil (program, viewsTab, [&] { return countRowsShowingAnEye (program) > 0; }))
            << "the Views panel did not open";

        const int screensAndSlices = (int) std::size (vantor::test::tallScreens) + vantor::test::countTallSetupSlices();
        EXPECT_TRUE (waitUntil ([&] { return countRowsShowingAnEye (program) == screensAndSlices; }, 5000))
            << countRowsShowingAnEye (program) << " rows show an eye, of " << screensAndSlices;
    }

    /** A double click opens the first sequence's name in an editor, which takes the keys: a new
        name, and Right, which moves the editor's caret, not the active step. The editor is left
        by `closing.key`; then, with no click in between, a step is added by its key and Ctrl+Q
        quits. Expects the name the editor left and the step added. */
    void expectTheKeysAfterARename (RunningProgram& program, const ClosingRename& closing)
    {
        letTheStartSettle();
        const auto nameArea = [&] { return firstSequenceName + program.getScreenBounds().getPosition(); };
        const auto closed = program.screenshot().getClippedImage (nameArea());
        ASSERT_TRUE (clickUntil (program, sequencesTab, [&] { return ! isSameImage (program.screenshot().getClippedImage (nameArea()), closed); }))
            << "the Sequences panel did not open";

        const auto name = nameArea().getCentre();
        ASSERT_TRUE (XdoTool::run ({ "mousemove", juce::String (name.x), juce::String (name.y), "click", "--repeat", "2", "--delay", "80", "1" }));
        ASSERT_TRUE (XdoTool::run ({ "type", "--delay", "20", "Encore" }));
        ASSERT_TRUE (program.key ("Right"));
        ASSERT_TRUE (program.key (closing.key));

        ASSERT_TRUE (program.key ("alt+Right"));
        quit (program);

        const auto project = show.readProject();
        ASSERT_NE (project, nullptr);
        const auto sequences = ShowReading::getSequences (project.get());
        EXPECT_EQ (ShowReading::getActivePosition (project.get(), vantor::DocumentIds::activeStep), 0)
            << "the name editor was not open: Right moved the active step";
        EXPECT_EQ (sequences.getChild (0)[vantor::DocumentIds::name].toString(), juce::String (closing.savedName));
        EXPECT_EQ (ShowReading::getLastStep (sequences, 0), 16) << "the step key did not reach the keyboard map";
    }

private:
    // In the main window: the tabs of the side bar, where an open panel starts, and the name of
    // the first sequence in the Sequences panel.
    static constexpr juce::Point<int> viewsTab { 60, 125 };
    static constexpr juce::Point<int> sequencesTab { 60, 175 };
    static constexpr int panelLeft = 120, panelTop = 50;
    static inline const juce::Rectangle<int> firstSequenceName { panelLeft + 10, panelTop + 5, 130, 40 };
};
