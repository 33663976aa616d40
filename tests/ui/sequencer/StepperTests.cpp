/*
 * Drives a Stepper inside a real test window with simulated mouse input, and checks what the model
 * and the stepper's copy callbacks end up with. StepperHost stands in for the sequencer.
 * Registered with the AppModel, it rebuilds and resizes the stepper on each steps change, and it
 * logs onCopyGuide, onMultiCopy and onCopyEnd as words in feedback. Each fixture starts from
 * sixteen steps whose slice ids are 100 plus the index, with step 0 active, an empty undo history
 * and no feedback, so any copy shows up as a changed id. The later suites paint lone
 * StepperButtons to images and call CopyGuideComponent::multiCopyTargets directly.
 */
#include <gtest/gtest.h>

#include "AppModel.h"
#include "sequencer/CopyGuideComponent.h"
#include "sequencer/Stepper.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
using IdList = juce::Array<juce::int64>;

/** What the sequencer does for its stepper, reduced to the stepper: it follows the model's
    steps and records the copy feedback it is given. */
class StepperHost : public juce::Component, public UpdateableComponent
{
public:
    StepperHost()
    {
        addAndMakeVisible (stepper);
        // Keeps the latest guide's button centres and logs source and target by index, so a drag
        // from index 1 to 5 adds "guide 1->5".
        stepper.onCopyGuide = [this] (juce::Array<int> positions, int source, int target)
        {
            guidePositions = positions;
            feedback.add ("guide " + juce::String (source) + "->" + juce::String (target));
        };
        stepper.onMultiCopy = [this] { feedback.add ("multi"); };
        stepper.onCopyEnd = [this] { feedback.add ("end"); };
    }

    // The AppModel calls this after each steps change once the host is registered. The stepper is
    // sized exactly to its buttons: 16 buttons of 45 px make 720 px, the host's width, at the
    // host's height.
    void stepsChanged() override
    {
        // Counted so a test can see that a model call reached the panels even when nothing in the
        // steps changed.
        ++stepsChangedCount;
        stepper.update();
        stepper.setSize (stepper.getButtonSize() * stepper.getNumButtons(), getHeight());
    }

    /** The feedback so far as one line, then forgets it. */
    juce::String takeFeedback()
    {
        auto text = feedback.joinIntoString (" ");
        feedback.clear();
        return text;
    }

    Stepper stepper { model };
    int stepsChangedCount = 0;
    juce::Array<int> guidePositions;
    juce::StringArray feedback;
};

class StepperTest : public testing::Test
{
protected:
    static constexpr int buttonSize = 45;

    // The host is registered before the steps are filled, so its stepsChanged builds the sixteen
    // buttons. Clearing undo and feedback afterwards keeps the setup's own entries out of every
    // assertion.
    StepperTest()
    {
        window.add (host, { 0, 0, 720, 80 });
        host.stepper.setButtonSize (buttonSize);
        appModel.addUpdateableComponent (&host);
        for (int step = 0; step < 16; ++step)
            appModel.steps.setStepSliceIdsInActiveSequence (step, { 100 + step });
        appModel.steps.skipToStep (0, false);
        undo().clearUndoHistory();
        host.takeFeedback();
    }

    juce::UndoManager& undo() { return appModel.dataManager.getUndoManager(); }
    Stepper& stepper() { return host.stepper; }
    // getButton's result is dereferenced unchecked, so step must be below getNumButtons.
    StepperButton& button (int step) { return *stepper().getButton (step); }
    int activeStep() { return appModel.steps.getActiveStepIndex(); }
    // Reads the ids of a step in the active sequence, which the fixture filled with 100 + step.
    IdList sliceIds (int step) { return appModel.steps.getStepSliceIds (appModel.dataManager.getActiveSequence(), step); }

    /** A point below the buttons but inside the stepper, under the given step. */
    juce::Point<int> belowButtons (int step) { return { button (step).getBounds().getCentreX(), stepper().getHeight() - 2 }; }

    /** A point of the stepper in the window's coordinates, where the input driver takes it. */
    juce::Point<float> at (juce::Point<int> inStepper) { return window.top.getLocalPoint (&stepper(), inStepper).toFloat(); }
    juce::Point<float> centreOf (int step) { return at (button (step).getBounds().getCentre()); }

    /** Presses on one step and drags onto another, through the row as a user would. */
    void dragBetween (int from, int to)
    {
        input.press (centreOf (from));
        // The 3 px nudge starts the drag while the pointer is still over the start button, so
        // leaving that button is a separate move from arriving on the target.
        input.drag (centreOf (from) + juce::Point<float> (3.0f, 0.0f));
        input.drag (centreOf (to));
    }

    void waitForMultiCopy()
    {
        // Multi copy begins only once the pointer rests on the target, so this pumps messages for
        // up to 5 s waiting for "multi". ASSERT_TRUE here returns from this helper only, not from
        // the calling test.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return host.feedback.contains ("multi"); }, 5000));
    }

    // Members are built in this order: the temporary home before the model, and the window before
    // the input driver that takes its top component.
    TemporaryHome home;
    AppModel appModel;
    TestWindow window { 800, 100 };
    StepperHost host;
    InputDriver input { window.top };
};

TEST_F (StepperTest, HasOneNumberedButtonPerStepInARow)
{
    ASSERT_EQ (stepper().getNumButtons(), 16);
    for (int step = 0; step < 16; ++step)
    {
        EXPECT_EQ (button (step).getButtonText(), juce::String (step + 1));
        // Buttons sit edge to edge at y 18 (40 - 22); index 3, for example, spans x 135 to 180.
        EXPECT_EQ (button (step).getBounds(), juce::Rectangle<int> (step * buttonSize, 40 - 22, buttonSize, buttonSize));
    }
    // Step 0 is lit because the fixture skipped to it.
    EXPECT_TRUE (button (0).getToggleState());
}

TEST_F (StepperTest, AClickMakesTheStepActiveAndAgainOnTheLitStep)
{
    input.click (centreOf (4));
    EXPECT_EQ (activeStep(), 4);
    EXPECT_TRUE (button (4).getToggleState());
    EXPECT_FALSE (button (0).getToggleState());
    // A click on a step is undoable under this name.
    EXPECT_EQ (undo().getUndoDescription(), "Skip To Step");

    // The lit step stays lit, and the model is asked again (it changes nothing but tells the panels).
    const int notified = host.stepsChangedCount;
    input.click (centreOf (4));
    EXPECT_TRUE (button (4).getToggleState());
    EXPECT_EQ (activeStep(), 4);
    EXPECT_EQ (host.stepsChangedCount, notified + 1);
}

TEST_F (StepperTest, ButtonsAreRebuiltOnlyWhenTheStepCountChanges)
{
    auto* first = &button (0);
    // Moving the active step only relights buttons; the same object at index 0 shows that nothing
    // was rebuilt.
    appModel.steps.skipToStep (7, true);
    EXPECT_EQ (&button (0), first);
    EXPECT_TRUE (button (7).getToggleState());

    // Changing the count rebuilds the row, here into 32 buttons, the last labelled "32" at x 31 *
    // 45 = 1395.
    appModel.steps.changeStepCount (31);
    ASSERT_EQ (stepper().getNumButtons(), 32);
    EXPECT_EQ (button (31).getButtonText(), "32");
    EXPECT_EQ (button (31).getX(), 31 * buttonSize);
}

TEST_F (StepperTest, ADragReleasedAtOnceCopiesTheStep)
{
    dragBetween (1, 5);
    // The first few pixels stay on the start button, which shows no arc.
    EXPECT_EQ (host.feedback.joinIntoString (" "), "end guide 1->5");
    // Before release the target is only marked; the model does not change until input.release.
    EXPECT_TRUE (button (5).isCopyTarget());

    input.release (centreOf (5));

    EXPECT_EQ (undo().getUndoDescription(), "Copy Step");
    // Index 5 now holds index 1's id 101, while index 9, four further on, keeps 109: a quick
    // release is a single copy, not a multi copy.
    EXPECT_EQ (sliceIds (5), (IdList { 101 }));
    EXPECT_EQ (sliceIds (9), (IdList { 109 }));
    // The copy also makes the target the active step.
    EXPECT_EQ (activeStep(), 5);
    EXPECT_TRUE (host.feedback.contains ("end"));
}

TEST_F (StepperTest, RestingOnTheTargetTurnsTheDragIntoAMultiCopy)
{
    // Steps 3 onto 6 (indices 2 and 5): every third step around the sixteen, wrapping to step 2.
    dragBetween (2, 5);
    waitForMultiCopy();
    input.release (centreOf (5));

    EXPECT_EQ (undo().getUndoDescription(), "Multi Copy Step");
    // A distance of 3 from index 2 lands on 5, 8, 11 and 14, then wraps to (14 + 3) % 16 = 1; the
    // source keeps its 102.
    for (int step : { 1, 2, 5, 8, 11, 14 })
        EXPECT_EQ (sliceIds (step), (IdList { 102 })) << "step " << step;
    // Steps between the hops keep their own ids.
    for (int step : { 0, 3, 4, 6, 15 })
        EXPECT_EQ (sliceIds (step), (IdList { 100 + step })) << "step " << step;
    EXPECT_EQ (activeStep(), 5);
}

TEST_F (StepperTest, MovingOnToANewTargetLeavesMultiCopy)
{
    dragBetween (2, 5);
    waitForMultiCopy();
    // Leaving the multi-copy target for index 6 falls back to a single copy of index 2 onto 6, so
    // index 10 keeps 110.
    input.drag (centreOf (6));
    input.release (centreOf (6));

    EXPECT_EQ (undo().getUndoDescription(), "Copy Step");
    EXPECT_EQ (sliceIds (6), (IdList { 102 }));
    EXPECT_EQ (sliceIds (10), (IdList { 110 }));
}

// One way to end a drag from index 1 to 5 that must leave every step as it was; name becomes the
// test's suffix.
struct NoCopyCase
{
    const char* name;
    std::function<juce::Point<int> (Stepper&)> releaseAt; // in stepper coordinates
};

class StepperNoCopy : public StepperTest, public testing::WithParamInterface<NoCopyCase>
{
};

TEST_P (StepperNoCopy, CopiesNothing)
{
    const auto before = appModel.dataManager.getDocument().createCopy();
    dragBetween (1, 5);
    // The release point is computed from the stepper as it is after the drag, then mapped into
    // window coordinates.
    const auto where = at (GetParam().releaseAt (stepper()));
    input.drag (where);
    input.release (where);

    EXPECT_NE (undo().getUndoDescription(), "Copy Step");
    EXPECT_NE (undo().getUndoDescription(), "Multi Copy Step");
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (sliceIds (step), (IdList { 100 + step })) << "step " << step;
    // Whatever the ending, the last feedback entry hides the guide.
    EXPECT_EQ (host.feedback.strings.getLast(), "end");
}

// With 45 px buttons spanning y 18 to 63: x 245 is over index 5 but y -10 is above the stepper; x
// 65 lies on start button 1; y height - 2 is below the row, under index 7.
INSTANTIATE_TEST_SUITE_P (
    Releases, StepperNoCopy,
    testing::Values (NoCopyCase { "OutsideTheStepper", [] (Stepper& s) { return juce::Point<int> (s.getWidth() + 30, 40); } },
                     NoCopyCase { "AboveTheStepper", [] (Stepper&) { return juce::Point<int> (5 * 45 + 20, -10); } },
                     NoCopyCase { "BackOnTheStartButton", [] (Stepper&) { return juce::Point<int> (1 * 45 + 20, 40); } },
                     NoCopyCase { "BelowTheButtons", [] (Stepper& s) { return juce::Point<int> (7 * 45 + 20, s.getHeight() - 2); } }),
    [] (const testing::TestParamInfo<NoCopyCase>& info) { return std::string (info.param.name); });

TEST_F (StepperTest, ANewGestureNeverCopiesOntoThePreviousTarget)
{
    // The first gesture leaves index 5 as the copy target, and the second gesture must not inherit
    // it.
    dragBetween (1, 5);
    input.release (centreOf (5));
    ASSERT_EQ (undo().getUndoDescription(), "Copy Step");
    undo().clearUndoHistory();

    // The next drag starts on step 4 and ends where no button is.
    input.press (centreOf (3));
    input.drag (at (belowButtons (3)));
    input.release (at (belowButtons (3)));

    EXPECT_NE (undo().getUndoDescription(), "Copy Step");
    // Index 5 keeps the 101 from the first copy, not index 3's 103.
    EXPECT_EQ (sliceIds (5), (IdList { 101 }));
}

TEST_F (StepperTest, TheGuideGetsEveryButtonCentreAndHidesOverTheStartButton)
{
    dragBetween (1, 5);
    // Each centre is step * 45 + 22, for example 67 for index 1; integer halving drops the half
    // pixel.
    ASSERT_EQ (host.guidePositions.size(), 16);
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (host.guidePositions[step], step * buttonSize + buttonSize / 2);
    host.takeFeedback();

    input.drag (centreOf (1));
    // Back over the start button the guide is hidden with "end" alone, and no new guide is sent.
    EXPECT_EQ (host.takeFeedback(), "end");
    input.release (centreOf (1));
}

//==============================================================================
struct ButtonLook
{
    // name is the test suffix; index picks major (a multiple of 4) or minor; lit is the toggle
    // state; face is the expected pixel colour.
    const char* name;
    int index;
    bool lit;
    juce::Button::ButtonState state;
    juce::Colour face;
};

class StepperButtonLook : public testing::TestWithParam<ButtonLook>
{
};

TEST_P (StepperButtonLook, PaintsItsFaceInTheColourOfItsKind)
{
    const auto& look = GetParam();
    // A lone button outside any Stepper, so only its own state drives the paint.
    StepperButton button (look.index);
    button.setSize (45, 45);
    button.setToggleState (look.lit, juce::dontSendNotification);
    button.setState (look.state);

    const auto image = button.createComponentSnapshot (button.getLocalBounds(), false);
    // Colours are compared as strings, so alpha counts too.
    EXPECT_EQ (image.getPixelAt (10, 10).toString(), look.face.toString()) << "inside every face";

    // The minor steps' faces are 5 px smaller on every side than the major steps' squares.
    const bool major = look.index % 4 == 0;
    // Expects a transparent pixel for a minor button such as index 5 and an opaque one for a major
    // button such as index 4.
    EXPECT_EQ (image.getPixelAt (5, 22).getAlpha() == 0, ! major) << "near the left edge";
}

INSTANTIATE_TEST_SUITE_P (
    Kinds, StepperButtonLook,
    testing::Values (ButtonLook { "Major", 4, false, juce::Button::buttonNormal, juce::Colour (0xFF19A9FF) },
                     ButtonLook { "MajorHighlighted", 8, false, juce::Button::buttonOver, juce::Colour (0xFF72CAFD) },
                     ButtonLook { "Minor", 5, false, juce::Button::buttonNormal, juce::Colour (0xFF035180) },
                     ButtonLook { "MinorHighlighted", 6, false, juce::Button::buttonOver, juce::Colour (0xFF19A9FF) },
                     ButtonLook { "LitMajor", 0, true, juce::Button::buttonNormal, juce::Colour (0xFFFF920B) },
                     ButtonLook { "LitMinor", 3, true, juce::Button::buttonNormal, juce::Colour (0xFFFF920B) },
                     ButtonLook { "LitHighlighted", 3, true, juce::Button::buttonOver, juce::Colour (0xFFFFBC6A) }),
    [] (const testing::TestParamInfo<ButtonLook>& info) { return std::string (info.param.name); });

TEST (StepperButtonShape, APressedFaceShrinksAboutItsCentre)
{
    StepperButton button (0);
    button.setSize (45, 45);
    // Each call takes a fresh snapshot and reads pixel (3, 22), near the left edge of index 0's
    // major face.
    const auto edgeAlpha = [&] { return button.createComponentSnapshot (button.getLocalBounds(), false).getPixelAt (3, 22).getAlpha(); };

    EXPECT_EQ (edgeAlpha(), 255);
    button.setState (juce::Button::buttonDown);
    // Pressed, the face pulls inward past x 3.
    EXPECT_EQ (edgeAlpha(), 0);
}

TEST (StepperButtonShape, ShowsItsNumberOnlyWhenLitPointedAtOrACopyTarget)
{
    // Counts as text any opaque pixel darker than brightness 0.3 inside the 21 x 21 square from
    // (12, 12), the middle of a 45 px button.
    const auto hasDarkText = [] (StepperButton& button)
    {
        const auto image = button.createComponentSnapshot (button.getLocalBounds(), false);
        for (int y = 12; y < 33; ++y)
            for (int x = 12; x < 33; ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.3f && image.getPixelAt (x, y).getAlpha() == 255)
                    return true;
        return false;
    };

    StepperButton button (5);
    button.setSize (45, 45);
    // Index 5 that is unlit, not hovered and not a copy target shows no number.
    EXPECT_FALSE (hasDarkText (button));
    button.setCopyTarget (true);
    EXPECT_TRUE (hasDarkText (button));
    // Each state is undone before the next is set, so each check has a single cause.
    button.setCopyTarget (false);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (hasDarkText (button));
    button.setToggleState (false, juce::dontSendNotification);
    button.setState (juce::Button::buttonOver);
    EXPECT_TRUE (hasDarkText (button));
}

//==============================================================================
TEST (CopyGuideTargets, FollowTheDistanceAroundTheSequenceNearestFirst)
{
    // From step 3 to step 6 of sixteen: every third step, wrapping past the end to step 2.
    EXPECT_EQ (CopyGuideComponent::multiCopyTargets (2, 5, 16), (juce::Array<int> { 1, 5, 8, 11, 14 }));
    EXPECT_EQ (CopyGuideComponent::multiCopyTargets (3, 4, 4), (juce::Array<int> { 2, 1, 0 }));
    // A source equal to its target gives no targets.
    EXPECT_TRUE (CopyGuideComponent::multiCopyTargets (3, 3, 16).isEmpty());
}
} // namespace
