/*
 * Tests for the zoom value box and the zoom control strip. The TypedZoom cases place text in the
 * box's editor, commit it, and check which scale, if any, the box reports through onZoom; the
 * typed text is kept as it was. Other tests check that percentageText truncates to a whole percent
 * and that keyboard input in a focused window keeps only digits and '%'. The last two fix the
 * strip's layout at 200 x 40 and check that fit and pan clicks reach their callbacks, while
 * setPanButtonState does not fire onPanModeChanged and setZoom updates the box text.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "canvas/ZoomControlComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    // One typed entry: the suffix for the test's name, the text put into the editor, and the scale
    // the box should report.
    struct TypedCase
    {
        const char* name;
        const char* typed;
        float reported; // 0: nothing reported
    };

    // 250% reports 2.5, and a bare 25 is also read as a percent (0.25); zero, and text that does
    // not start with a number, report nothing.
    const TypedCase typedCases[] {
        { "Percent",              "250%", 2.5f },
        { "WithoutPercentSign",   "25",   0.25f },
        { "Zero",                 "0%",   0.0f },
        { "NoLeadingNumber",      "%50",  0.0f },
    };

    class TypedZoom : public testing::TestWithParam<TypedCase> {};

    TEST_P (TypedZoom, ReportsTheLeadingNumberAsAScaleWhenAboveZero)
    {
        ZoomValueComponent box;
        box.setSize (80, 30);
        juce::Array<float> reported;
        box.onZoom = [&] (float scale) { reported.add (scale); };

        // The text is placed directly in the inner editor, not typed, so only the commit() below
        // makes the box read it.
        box.getEditor().getEditor().setText (GetParam().typed, false);
        box.getEditor().commit();

        // A positive expected scale means exactly one report of exactly that value; zero means
        // onZoom was never called.
        if (GetParam().reported > 0.0f)
            EXPECT_EQ (reported, juce::Array<float> (GetParam().reported));
        else
            EXPECT_TRUE (reported.isEmpty());
        EXPECT_EQ (box.getEditor().getText(), GetParam().typed) << "the text stays as typed";
    }

    // The lambda names each instance after its case, such as
    // TypedZoom.ReportsTheLeadingNumberAsAScaleWhenAboveZero/Percent.
    INSTANTIATE_TEST_SUITE_P (ZoomValueComponent, TypedZoom, testing::ValuesIn (typedCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (ZoomValueComponent, ShowsWhatWasTypedAsAWholePercentage)
    {
        EXPECT_EQ (ZoomValueComponent::percentageText (0.53f), "53%");
        EXPECT_EQ (ZoomValueComponent::percentageText (1.0f), "100%");
        // The fraction is truncated, not rounded: 0.756 gives 75% and 2.999 gives 299%, while
        // 0.0101 still gives 1%.
        EXPECT_EQ (ZoomValueComponent::percentageText (0.756f), "75%");
        EXPECT_EQ (ZoomValueComponent::percentageText (2.999f), "299%");
        EXPECT_EQ (ZoomValueComponent::percentageText (0.0101f), "1%");
    }

    TEST (ZoomValueComponent, AcceptsOnlyDigitsAndThePercentSign)
    {
        TestWindow window;
        // Key presses go to the component that holds keyboard focus, so the window must be focused
        // first.
        ASSERT_TRUE (window.focus());
        InputDriver input (window.top);
        ZoomValueComponent box;
        window.add (box, { 10, 10, 80, 30 });
        box.getEditor().getEditor().grabKeyboardFocus();

        // Each character is sent as a key press with itself as both key code and text character;
        // 'a', '-' and 'x' are dropped, leaving "150%".
        for (auto c : juce::String ("1a5-0%x"))
            input.key (juce::KeyPress (c, {}, c));

        EXPECT_EQ (box.getEditor().getEditor().getText(), "150%");
    }

    TEST (ZoomControlComponent, LaysOutBoxFitAndPanButtons)
    {
        ZoomControlComponent controls;
        controls.setSize (200, 40);

        // In a 200 x 40 strip the 80 x 30 box is centred vertically at y 5, and the fit and pan
        // buttons are 16-px full-height columns at x 92 and x 117.
        EXPECT_EQ (controls.getValueBox().getBounds(), juce::Rectangle<int> (0, 5, 80, 30));
        EXPECT_EQ (controls.getFitButton().getBounds(), juce::Rectangle<int> (92, 0, 16, 40));
        EXPECT_EQ (controls.getPanButton().getBounds(), juce::Rectangle<int> (117, 0, 16, 40));
    }

    TEST (ZoomControlComponent, ReportsFitAndPanClicksAndTakesZoomAndPanStatesSilently)
    {
        TestWindow window;
        InputDriver input (window.top);
        ZoomControlComponent controls;
        window.add (controls, { 0, 0, 200, 40 });

        int fits = 0;
        juce::Array<bool> panModes;
        controls.onZoomToFit = [&] { ++fits; };
        controls.onPanModeChanged = [&] (bool on) { panModes.add (on); };

        // x 100 lies inside the fit button (92 to 108), and x 125 lies inside the pan button (117
        // to 133).
        input.click ({ 100.0f, 20.0f });
        EXPECT_EQ (fits, 1);

        // Two clicks toggle pan mode on and then off, and each change is reported once.
        input.click ({ 125.0f, 20.0f });
        input.click ({ 125.0f, 20.0f });
        EXPECT_EQ (panModes, juce::Array<bool> (true, false));

        // Setting the state from outside shows on the button but adds nothing to panModes, which
        // keeps its two entries.
        controls.setPanButtonState (true);
        EXPECT_TRUE (controls.getPanButton().getToggleState());
        EXPECT_EQ (panModes.size(), 2);

        // setZoom reaches the value box, which shows 0.53 as "53%".
        controls.setZoom (0.53f);
        EXPECT_EQ (controls.getValueBox().getEditor().getText(), "53%");
    }
}
