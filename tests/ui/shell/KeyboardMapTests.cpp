/*
 * Runs parameterized checks of the key bindings: each case starts the program, types its keys and
 * quits, then reads the saved project and the sequences file and compares four numbers with what
 * the case expects. The case's keys go to typeAndQuit in order, so the expected numbers are those
 * left after the whole series.
 */
#include "ProgramTest.h"

#include "keys/DocumentIds.h"

using namespace vantor;

namespace
{
    /** What the program's files say after the keys were typed and the program quit. */
    struct ShowState
    {
        // lastStep is the index of the active sequence's last step, so 16 steps give 15.
        int sequences, lastStep, activeSequence, activeStep;
    };

    struct KeyCase
    {
        const char* name;
        juce::StringArray keys;
        ShowState expected;
    };

    // Lets the test framework print a case by its name instead of by its bytes.
    void PrintTo (const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

    class KeyboardMapTest : public ProgramTest,
                            public testing::WithParamInterface<KeyCase>
    {
    };

    // A fresh show has one sequence of 16 steps (last step 15), sequence 0 and step 0 active.
    TEST_P (KeyboardMapTest, ChangesTheShowAsMapped)
    {
        auto program = start();
        ASSERT_NE (program->getWindow(), 0u);
        // The checks below read files only, so they rely on the program having written them before
        // quitting.
        typeAndQuit (*program, GetParam().keys);

        const auto project = show.readProject();
        const auto sequences = show.readSequences();
        const auto& expected = GetParam().expected;

        EXPECT_EQ (ShowReading::getNumSequences (sequences), expected.sequences);
        // The last step is read from the sequence the project marks active: in
        // "AltDownAddsASequence" that is the new sequence 1, whose last step is 15.
        EXPECT_EQ (ShowReading::getLastStep (sequences, ShowReading::getActivePosition (project.get(), DocumentIds::activeSequence)),
                   expected.lastStep);
        EXPECT_EQ (ShowReading::getActivePosition (project.get(), DocumentIds::activeSequence), expected.activeSequence);
        EXPECT_EQ (ShowReading::getActivePosition (project.get(), DocumentIds::activeStep), expected.activeStep);
    }

    // Worked example for "CtrlYRedoes": alt+Left takes the last step from 15 to 14, ctrl+z brings
    // back 15, and ctrl+y redoes 14. The lambda names each test after its case, so case names must
    // stay unique.
    INSTANTIATE_TEST_SUITE_P (Program, KeyboardMapTest, testing::Values (
        KeyCase { "RightMovesToTheNextStep",           { "Right", "Right" },                      { 1, 15, 0, 2 } },
        KeyCase { "LeftOnStepZeroWrapsToTheLast",      { "Left" },                                { 1, 15, 0, 15 } },
        KeyCase { "RightOnTheLastStepWrapsToZero",     { "Left", "Right" },                       { 1, 15, 0, 0 } },
        KeyCase { "AltRightAddsAStep",                 { "alt+Right" },                           { 1, 16, 0, 0 } },
        KeyCase { "AltLeftRemovesAStep",               { "alt+Left", "alt+Left" },                { 1, 13, 0, 0 } },
        KeyCase { "AltDownAddsASequence",              { "alt+Down" },                            { 2, 15, 1, 0 } },
        KeyCase { "AltUpRemovesTheLastSequence",       { "alt+Down", "alt+Down", "alt+Up" },      { 2, 15, 1, 0 } },
        KeyCase { "UpAndDownMoveBetweenSequences",     { "alt+Down", "alt+Down", "Up", "Up", "Down" }, { 3, 15, 1, 0 } },
        KeyCase { "CtrlZUndoesOneEdit",                { "alt+Right", "alt+Right", "ctrl+z" },    { 1, 16, 0, 0 } },
        KeyCase { "CtrlShiftZRedoes",                  { "alt+Right", "ctrl+z", "ctrl+shift+z" }, { 1, 16, 0, 0 } },
        KeyCase { "CtrlYRedoes",                       { "alt+Left", "ctrl+z", "ctrl+y" },        { 1, 14, 0, 0 } },
        KeyCase { "UnmappedCombinationsDoNothing",     { "shift+Left", "ctrl+Left", "ctrl+shift+Right", "x" }, { 1, 15, 0, 0 } },
        KeyCase { "PasteWithAnEmptyClipboardDoesNothing", { "ctrl+v", "ctrl+z" },                { 1, 15, 0, 0 } }),
        [] (const auto& info) { return std::string (info.param.name); });
}
