/*
 * Drives a Sequencer bar inside a test window with real input through InputDriver. It checks the
 * bar's layout, playback, text boxes, buttons and copy guide against the AppModel it edits. The
 * SequencerTest fixture builds a fresh model per test, registers the sequencer and a counting
 * panel for model notifications, gives the first four steps slice ids and clears the undo history,
 * so each test sees only its own transactions. Tests find controls by component id, convert points
 * into the window's coordinates for the driver, and pump the message loop while playback or the
 * copy guide change over time.
 */
#include <gtest/gtest.h>

#include "AppModel.h"
#include "sequencer/CopyGuideComponent.h"
#include "sequencer/Sequencer.h"
#include "sequencer/Stepper.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"
#include "widgets/FlatTextEditor.h"
#include "WindowTestSupport.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
using IdList = juce::Array<juce::int64>;

/** Whether two colours differ by at most one in every channel (a translucent snapshot pixel is
    stored premultiplied and loses a little on the way back). */
bool nearlyEqual (juce::Colour a, juce::Colour b)
{
    // Allows a difference of one per channel.
    const auto close = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= 1; };
    return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen())
        && close (a.getBlue(), b.getBlue());
}

/** Counts the notifications of the steps, as every panel after the sequencer gets them. */
class CountingPanel : public UpdateableComponent
{
public:
    // Incremented on every stepsChanged call, including playback ticks that leave the step
    // unchanged.
    void stepsChanged() override { ++steps; }
    int steps = 0;
};

class SequencerTest : public testing::Test
{
protected:
    SequencerTest()
    {
        // The sequencer sits at y 200 in a 1000 by 100 area, and the copy-guide bounds below
        // depend on that offset.
        window.add (sequencer, { 0, 200, 1000, 100 });
        // Both components must be registered to receive model notifications.
        appModel.addUpdateableComponent (&sequencer);
        appModel.addUpdateableComponent (&counter);
        appModel.sequences.skipToSequence (0);
        for (int step = 0; step < 4; ++step)
            appModel.steps.setStepSliceIdsInActiveSequence (step, { 100 + step });
        // Cleared after the setup edits, so the undo descriptions checked later come from the test
        // alone.
        undo().clearUndoHistory();
    }

    ~SequencerTest() override { closeAllModalComponents(); }

    juce::UndoManager& undo() { return appModel.dataManager.getUndoManager(); }
    int activeStep() { return appModel.steps.getActiveStepIndex(); }
    int activeSequence() { return appModel.sequences.getActiveSequenceIndex(); }
    Achievement& achievement (const Achievement& builtIn) { return appModel.achievements.getAchievement (builtIn); }

    // Throws instead of returning null, so a missing id fails the test with that id in the
    // message.
    juce::Component& control (const juce::String& id)
    {
        auto* found = sequencer.findChildWithID (id);
        if (found == nullptr)
            throw std::runtime_error ("no control " + id.toStdString());
        return *found;
    }

    // dynamic_cast on a reference throws std::bad_cast if the control has another type.
    juce::Button& button (const juce::String& id) { return dynamic_cast<juce::Button&> (control (id)); }
    FlatTextEditor& editor (const juce::String& id) { return dynamic_cast<FlatTextEditor&> (control (id)); }
    Stepper& stepper() { return *findAll<Stepper> (sequencer).at (0); }
    juce::Viewport& viewport() { return *findAll<NoKeyViewport> (sequencer).at (0); }
    CopyGuideComponent& guide() { return *findAll<CopyGuideComponent> (window.top).at (0); }

    /** A point of a component in the window's coordinates, where the input driver takes it. */
    juce::Point<float> at (juce::Component& component, juce::Point<int> point)
    {
        // InputDriver works in window.top's coordinates, so points of any child are converted
        // there first.
        return window.top.getLocalPoint (&component, point).toFloat();
    }

    void click (const juce::String& id, juce::ModifierKeys keys = {})
    {
        auto& target = control (id);
        input.click (at (target, target.getLocalBounds().getCentre()), keys);
    }

    juce::Point<float> centreOf (int step)
    {
        auto& row = stepper();
        // getLocalPoint accounts for the row's position inside the scrolled viewport.
        return at (row, row.getButton (step)->getBounds().getCentre());
    }

    void type (const juce::String& id, const juce::String& text)
    {
        ASSERT_TRUE (typeIntoField (window, input, editor (id), editor (id).getEditor(), text));
    }

    void waitForActiveStep (int step)
    {
        // Waits up to 5 seconds of pumped messages, and the failure names the step that never
        // came.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return activeStep() == step; }, 5000)) << "step " << step << " never came";
    }

    // Members are built in declaration order and destroyed in reverse. So home exists before
    // appModel and outlives it, the window outlives the sequencer placed in it, and input is built
    // after the window whose top component it takes.
    TemporaryHome home;
    AppModel appModel;
    TestWindow window { 1100, 400 };
    Sequencer sequencer;
    CountingPanel counter;
    InputDriver input { window.top };
};

//==============================================================================
TEST_F (SequencerTest, LaysOutTheBarOfAHundredPixels)
{
    // Bounds inside the 1000 by 100 bar the fixture sets up.
    const std::pair<const char*, juce::Rectangle<int>> expected[] = {
        { "previousSequence", { 12, 5, 26, 51 } }, { "play", { 60, 8, 40, 45 } },       { "nextSequence", { 122, 5, 26, 51 } },
        { "number", { 10, 58, 25, 25 } },          { "name", { 37, 58, 113, 25 } },     { "addStep", { 163, 18, 24, 14 } },
        { "stepCount", { 160, 35, 30, 30 } },      { "removeStep", { 163, 68, 24, 14 } }, { "fill", { 206, 14, 18, 23 } },
        { "pingPongFill", { 206, 38, 18, 23 } },   { "clear", { 206, 62, 18, 23 } },
    };
    for (const auto& [id, bounds] : expected)
        EXPECT_EQ (control (id).getBounds(), bounds) << id;
    // The step-row viewport takes the rest, from x 240 to 980.
    EXPECT_EQ (viewport().getBounds(), juce::Rectangle<int> (240, 10, 740, 80));
}

TEST_F (SequencerTest, StepButtonsFillTheRowDownToTheirMinimumSize)
{
    // 16 steps across the 720 px row give 45 px each.
    sequencer.setSize (980, 100); // a 720 px row, 80 px high
    appModel.steps.skipToStep (0, false);
    EXPECT_EQ (stepper().getButtonSize(), 45);
    EXPECT_EQ (stepper().getWidth(), 720);

    // 63 is the last step index, so there are 64 steps. 720 / 64 = 11.25 px is below the 40 px
    // minimum, so each button stays 40 px, the row grows to 2560 px and the viewport scrolls.
    appModel.steps.changeStepCount (63);
    EXPECT_EQ (stepper().getButtonSize(), 40);
    EXPECT_EQ (stepper().getNumButtons(), 64);
    EXPECT_EQ (stepper().getWidth(), 64 * 40);
    EXPECT_TRUE (viewport().getHorizontalScrollBar().isVisible());
}

TEST_F (SequencerTest, ShowsTheActiveSequencesNumberNameAndStepCount)
{
    appModel.sequences.addSequence();
    appModel.sequences.setActiveSequenceName ("Chorus");
    // The step count is set by last index 7 and shown as the count 8. The sequence number is shown
    // one-based.
    appModel.steps.changeStepCount (7);

    EXPECT_EQ (editor ("number").getText(), "2");
    EXPECT_EQ (editor ("name").getText(), "Chorus");
    EXPECT_EQ (editor ("stepCount").getText(), "8");
}

TEST_F (SequencerTest, ScrollsTheActiveStepIntoView)
{
    // 256 steps: jumping to the last scrolls fully right, and back to the first scrolls fully
    // left.
    appModel.steps.changeStepCount (255);
    appModel.steps.skipToStep (255, false);
    EXPECT_EQ (viewport().getViewPositionX(), stepper().getWidth() - viewport().getViewWidth());
    appModel.steps.skipToStep (0, false);
    EXPECT_EQ (viewport().getViewPositionX(), 0);
}

//==============================================================================
TEST_F (SequencerTest, PlayMovesTheActiveStepUntilStopped)
{
    click ("play");
    EXPECT_TRUE (sequencer.isPlaying());
    EXPECT_TRUE (button ("play").getToggleState());
    // Playback advances only while messages run, hence the wait.
    waitForActiveStep (3);

    click ("play");
    EXPECT_FALSE (sequencer.isPlaying());
    const int stoppedAt = activeStep();
    // After stopping, 600 ms of messages must not move the step.
    pumpMessagesFor (600);
    EXPECT_EQ (activeStep(), stoppedAt);
    // One start and one stop leave the theDorrik count at 2.
    EXPECT_EQ (achievement (Achievement::theDorrik).count, 2);
}

TEST_F (SequencerTest, PlaybackWrapsWithoutATransactionAndCountsALoop)
{
    appModel.steps.setActiveStepSliceIds ({ 7 });
    // Step 15 is the last of the default 16, so the first tick wraps to 0.
    appModel.steps.skipToStep (15, false);
    // The history after the manual skip; playback must add nothing to it.
    const auto history = undo().getUndoDescriptions();
    ASSERT_EQ (history.strings.getLast(), "Set Current Step");

    click ("play");
    waitForActiveStep (0);
    waitForActiveStep (1);
    click ("play");

    EXPECT_EQ (undo().getUndoDescriptions(), history);
    // The wrap counts as one loop.
    EXPECT_EQ (achievement (Achievement::looper).count, 1);
}

TEST_F (SequencerTest, PlayingOneStepStaysOnItAndTellsThePanelsEveryTick)
{
    // Last index 0 leaves a single step.
    appModel.steps.changeStepCount (0);
    const int before = counter.steps;
    click ("play");
    // Needs at least three stepsChanged notifications while the step stays at 0.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return counter.steps >= before + 3; }, 5000));
    click ("play");

    EXPECT_EQ (activeStep(), 0);
    // Staying on one step never counts a loop.
    EXPECT_EQ (achievement (Achievement::looper).count, 0);
}

TEST_F (SequencerTest, PlaybackReachesEveryStepOfTheLongestSequence)
{
    // 1024 steps, the largest count the typing cases accept.
    appModel.steps.changeStepCount (1023);
    appModel.steps.skipToStep (998, false);
    click ("play");
    waitForActiveStep (1000);
    // Skipping during playback moves the playhead, which then runs on to index 1023 and wraps to
    // 0.
    appModel.steps.skipToStep (1021, false);
    waitForActiveStep (1023);
    waitForActiveStep (0);
    click ("play");
}

//==============================================================================
struct TypedCase
{
    const char* name;
    const char* box;
    const char* typed;
    int sequence;      // active sequence afterwards
    int numSteps;      // of the active sequence afterwards
    const char* shown; // what the box shows afterwards
};

class SequencerTyping : public SequencerTest, public testing::WithParamInterface<TypedCase>
{
};

TEST_P (SequencerTyping, TheBoxShowsWhatTheModelDid)
{
    const auto& typed = GetParam();
    type (typed.box, typed.typed);

    EXPECT_EQ (activeSequence(), typed.sequence);
    // getLastStep is an index, so adding one gives the count.
    EXPECT_EQ (appModel.steps.getLastStep() + 1, typed.numSteps);
    EXPECT_EQ (editor (typed.box).getText(), typed.shown);
}

// The number box is one-based and reads a leading integer after spaces and a sign. Zero, text
// without digits, a value the model refuses or one beyond any integer all leave sequence 0 and
// restore "1". The step-count box likewise keeps 16 for zero, a refused value or an out-of-range
// negative.
INSTANTIATE_TEST_SUITE_P (
    Boxes, SequencerTyping,
    testing::Values (TypedCase { "NumberSkipsToTheSequence", "number", "3", 2, 16, "3" },
                     TypedCase { "NumberReadsTheLeadingInteger", "number", " +4th", 3, 16, "4" },
                     TypedCase { "NumberZeroRestoresTheNumber", "number", "0", 0, 16, "1" },
                     TypedCase { "NumberWithoutDigitsRestoresTheNumber", "number", "next", 0, 16, "1" },
                     TypedCase { "NumberTheModelRefusesIsNotKept", "number", "999", 0, 16, "1" },
                     TypedCase { "NumberBeyondAnyIntegerIsNotKept", "number", "99999999999999999999", 0, 16, "1" },
                     TypedCase { "StepCountChangesTheCount", "stepCount", "32", 0, 32, "32" },
                     TypedCase { "StepCountOfTheLongestSequence", "stepCount", "1024", 0, 1024, "1024" },
                     TypedCase { "StepCountZeroIsNotKept", "stepCount", "0", 0, 16, "16" },
                     TypedCase { "StepCountTheModelRefusesIsNotKept", "stepCount", "2000", 0, 16, "16" },
                     TypedCase { "StepCountBelowAnyIntegerIsNotKept", "stepCount", "-99999999999999999999", 0, 16, "16" }),
    [] (const testing::TestParamInfo<TypedCase>& info) { return std::string (info.param.name); });

TEST_F (SequencerTest, TypingANameRenamesTheActiveSequence)
{
    type ("name", "Verse");
    EXPECT_EQ (appModel.sequences.getActiveSequenceName(), "Verse");
    // The rename is one undoable "Change Name" transaction.
    EXPECT_EQ (undo().getUndoDescription(), "Change Name");
    EXPECT_EQ (editor ("name").getText(), "Verse");
}

//==============================================================================
TEST_F (SequencerTest, NextAndPreviousWrapAroundTheSequences)
{
    // Three sequences in all, starting from the first.
    appModel.sequences.addSequence();
    appModel.sequences.addSequence();
    appModel.sequences.skipToSequence (0);

    // Previous from the first wraps to the last, index 2, and next from the last wraps to 0.
    click ("previousSequence");
    EXPECT_EQ (activeSequence(), 2);
    click ("nextSequence");
    EXPECT_EQ (activeSequence(), 0);
    click ("nextSequence");
    EXPECT_EQ (activeSequence(), 1);
}

TEST_F (SequencerTest, AltOnNextAddsASequence)
{
    // Alt turns next into adding a sequence, which becomes active and shows as number 2.
    click ("nextSequence", juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (appModel.sequences.getNumSequences(), 2);
    EXPECT_EQ (activeSequence(), 1);
    EXPECT_EQ (undo().getUndoDescription(), "Add Sequence");
    EXPECT_EQ (editor ("number").getText(), "2");
}

struct ControlCase
{
    const char* name;
    const char* control;
    // The expected undo description after the click.
    const char* transaction;
    int numSteps;
};

class SequencerControls : public SequencerTest, public testing::WithParamInterface<ControlCase>
{
};

TEST_P (SequencerControls, EditTheActiveSequenceAndBreakThePlayStreak)
{
    const auto& control = GetParam();
    // Playing and stopping once builds theDorrik up to 2, and any of these controls then resets it
    // to 0.
    click ("play");
    click ("play");
    ASSERT_EQ (achievement (Achievement::theDorrik).count, 2);

    click (control.control);
    EXPECT_EQ (undo().getUndoDescription(), control.transaction);
    EXPECT_EQ (appModel.steps.getLastStep() + 1, control.numSteps);
    EXPECT_EQ (editor ("stepCount").getText(), juce::String (control.numSteps));
    EXPECT_EQ (achievement (Achievement::theDorrik).count, 0);
}

// From the default 16 steps, add gives 17 and remove 15, while fill, ping-pong fill and clear keep
// the count.
INSTANTIATE_TEST_SUITE_P (
    Buttons, SequencerControls,
    testing::Values (ControlCase { "AddStep", "addStep", "Change Step Count", 17 },
                     ControlCase { "RemoveStep", "removeStep", "Change Step Count", 15 },
                     ControlCase { "Fill", "fill", "Fill Sequence", 16 },
                     ControlCase { "PingPongFill", "pingPongFill", "Fill Sequence", 16 },
                     ControlCase { "Clear", "clear", "Clear Sequence", 16 }),
    [] (const testing::TestParamInfo<ControlCase>& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (SequencerTest, TheCopyGuideFollowsADragInTheParent)
{
    sequencer.setSize (980, 100);
    appModel.steps.skipToStep (0, false);
    // Pressing on step 1 and dragging to step 5 shows the guide.
    input.press (centreOf (1));
    input.drag (centreOf (5));

    // The guide lives in the window's top component rather than the sequencer, so it can reach
    // above the bar. Its y of 150 is 50 px above the sequencer's top at 200, and its x of 240
    // lines up with the row.
    EXPECT_EQ (guide().getParentComponent(), &window.top);
    EXPECT_TRUE (guide().isVisible());
    EXPECT_EQ (guide().getBounds(), juce::Rectangle<int> (240, 150, 720, 100));
    // Multi starts false and turns true only after the press is held while messages run.
    EXPECT_FALSE (guide().isMulti());

    ASSERT_TRUE (pumpMessagesUntil ([&] { return guide().isMulti(); }, 5000));
    input.release (centreOf (5));
    EXPECT_FALSE (guide().isVisible());
    // Releasing hides the guide and commits one multi-copy transaction.
    EXPECT_EQ (undo().getUndoDescription(), "Multi Copy Step");
}

TEST_F (SequencerTest, TheCopyGuidesArcsStartUnderTheScrolledRow)
{
    appModel.steps.changeStepCount (63);
    appModel.steps.skipToStep (63, false);
    auto& row = stepper();
    const int scrolled = viewport().getViewPositionX();
    // The row must actually be scrolled for the offset correction to be tested.
    ASSERT_GT (scrolled, 0);

    // Taken in the row's own coordinates, so it does not include the scroll offset.
    const auto from = row.getButton (60)->getBounds().getCentre();
    input.press (centreOf (60));
    input.drag (centreOf (62));

    // The start of the arc is a ring around the source button's centre, 25 px above the
    // guide's bottom.
    const auto image = guide().createComponentSnapshot (guide().getLocalBounds(), false);
    // Subtracting the scroll offset maps the source into the guide's coordinates. 5 px right of
    // the centre hits the ring rather than its middle, and y 75 is 25 px above the 100 px guide's
    // bottom.
    EXPECT_GT (image.getPixelAt (from.x - scrolled + 5, 75).getAlpha(), 200);
    input.release (centreOf (62));
}

TEST (CopyGuidePainting, AManyTargetMultiCopyFadesWithDistance)
{
    CopyGuideComponent guide;
    guide.setSize (720, 100);
    juce::Array<int> positions;
    // Centres of sixteen 45 px buttons: 22, 67, 112 and so on.
    for (int i = 0; i < 16; ++i)
        positions.add (i * 45 + 22);

    // From step 3 to step 6: targets 2, 6, 9, 12 and 15 (by distance), alphas 1 down to 0.4.
    guide.show (positions, 2, 5);
    guide.setMulti (true);
    const auto image = guide.createComponentSnapshot (guide.getLocalBounds(), false);
    // Alpha of the ring 5 px right of a step's centre, at y 75.
    const auto ringAlpha = [&] (int step) { return image.getPixelAt (positions[step] + 5, 75).getAlpha(); };

    // The nearest target is fully opaque and the farthest near 0.4 × 255 ≈ 102, within 12. A
    // nearer target must be more opaque than a farther one.
    EXPECT_EQ (ringAlpha (1), 255);
    EXPECT_NEAR (ringAlpha (14), 0.4 * 255, 12);
    EXPECT_GT (ringAlpha (5), ringAlpha (8));
    // The source ring is drawn in the flatOrangeColour value, compared with a tolerance of one.
    EXPECT_TRUE (nearlyEqual (image.getPixelAt (positions[2] + 5, 75), juce::Colour (0xFFFF920B)));
}

TEST (CopyGuidePainting, AMultiCopyOverNoDistanceDrawsNothing)
{
    CopyGuideComponent guide;
    guide.setSize (720, 100);
    // Source and target are the same step.
    guide.show ({ 22, 67, 112 }, 1, 1);
    guide.setMulti (true);
    const auto image = guide.createComponentSnapshot (guide.getLocalBounds(), false);
    // Samples every fifth pixel both ways, 20 rows by 144 columns.
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 720; x += 5)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F (SequencerTest, PaintsATranslucentRoundedBar)
{
    const auto image = sequencer.createComponentSnapshot (sequencer.getLocalBounds(), false);
    // The bar colour is translucent, so the premultiplied snapshot pixel is compared with
    // nearlyEqual.
    EXPECT_TRUE (nearlyEqual (image.getPixelAt (230, 50), juce::Colour (0xBF16222D))) << image.getPixelAt (230, 50).toString();
    // The top-left corner is transparent because the bar is rounded.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}
} // namespace
