/*
 * Tests ZoomportComponent holding a 400 x 200 RecordingContent in an 800 x 600 area of a test
 * window. The fixture records every scale passed to onZoomChanged, every pan-mode change, and the
 * lasso areas handed to both the content and a follower, and it uses a flag as the space bar
 * probe. The tests cover the fit on setup and wheel zoom about the mouse with clamped steps and
 * refused limits. They also cover zoomToFit with and without a covered bottom band, refitting on
 * resize, Ctrl+= and Ctrl+-, lasso selection, and space-bar and middle-button panning. ModelWiring
 * then routes the value box, a ZoomManager and the zoomport the way the main content does.
 */
#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "canvas/ZoomControlComponent.h"
#include "canvas/ZoomportComponent.h"
#include "model/ZoomManager.h"

#include <cmath>

using namespace vantor;
using namespace vantor::test;

namespace
{
    /** Content that records what the zoomport tells it; 400 x 200 with an empty middle. */
    struct RecordingContent : public ZoomableComponent
    {
        RecordingContent()
        {
            setSize (400, 200);
            setInterceptsMouseClicks (false, true); // as the canvas: presses on empty space reach the zoomport
        }

        // Keeps every lasso area in the content's own coordinates, together with the modifier keys
        // held at release.
        void areaSelected (juce::Rectangle<int> area, juce::ModifierKeys mods) override
        {
            areas.add (area);
            lastMods = mods;
        }

        // Counts transform notifications; one wheel step must produce exactly one.
        void transformChanged() override { ++transformChanges; }

        // The shown area is the bounds shrunk by margin on every side; the covered-fit cases use
        // it so that only margin, not shown content, may fall into the band.
        juce::Rectangle<int> getShownArea() const override { return getLocalBounds().reduced (margin); }

        int margin = 0;
        juce::Array<juce::Rectangle<int>> areas;
        juce::ModifierKeys lastMods;
        int transformChanges = 0;
    };

    // Receives each lasso area in the zoomport's coordinates, along with the component it came
    // from.
    struct RecordingFollower : public ZoomportComponent::MouseActionFollower
    {
        void areaSelected (juce::Component& source, juce::Rectangle<int> area, juce::ModifierKeys) override
        {
            sources.add (&source);
            areas.add (area);
        }

        juce::Array<juce::Component*> sources;
        juce::Array<juce::Rectangle<int>> areas;
    };

    class Zoomport : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The zoomport has its size before the content is set; the first test shows that the
            // content then arrives fitted at scale 1.5.
            window.add (zoomport, { 0, 0, 800, 600 });
            content = new RecordingContent();
            zoomport.setContent (content);
            zoomport.addMouseActionFollower (&follower);
            zoomport.onZoomChanged = [this] (float scale) { reported.add (scale); };
            zoomport.onPanModeChanged = [this] (bool on) { panModes.add (on); };
            // The probe lets a test decide whether the space bar counts as held, independent of
            // the real keyboard.
            zoomport.setSpaceBarProbe ([this] { return spaceBarHeld; });
            // Drops any scale reported while wiring up, so each test sees only its own reports.
            reported.clear();
        }

        /** Where a content point is on screen (the window's coordinates). */
        juce::Point<float> onScreen (juce::Point<float> contentPoint) const
        {
            // Converts from the content's coordinates to the zoomport's, which are also the
            // window's because the zoomport sits at 0, 0.
            return zoomport.getLocalPoint (content, contentPoint);
        }

        /** A wheel step with the mouse over a content point. */
        void wheelOver (juce::Point<float> contentPoint, float deltaY)
        {
            const auto where = onScreen (contentPoint);
            // The real mouse is moved first because a wheel zoom pivots on the mouse position,
            // which must be over the target point.
            juce::Desktop::setMousePosition (window.top.localPointToGlobal (where).roundToInt());
            // The desktop mouse position does not take effect at once, so messages are pumped
            // until the content sees the mouse within 1.5 px of the target, with 2000 as the
            // limit.
            pumpMessagesUntil ([&] { return content->getMouseXYRelative().toFloat().getDistanceFrom (contentPoint) < 1.5f; }, 2000);
            input.wheel (where, deltaY);
        }

        /** The lasso: the zoomport's one button child. */
        juce::TextButton* findLasso()
        {
            // Returns the first TextButton among the zoomport's children, or nullptr if there is
            // none.
            for (auto* child : zoomport.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    return button;
            return nullptr;
        }

        TestWindow window;
        InputDriver input { window.top };
        ZoomportComponent zoomport;
        RecordingContent* content = nullptr;
        RecordingFollower follower;
        juce::Array<float> reported;
        juce::Array<bool> panModes;
        bool spaceBarHeld = false;
    };

    TEST_F (Zoomport, FitsTheContentCentredAtThreeQuartersOfTheWidth)
    {
        // The 400-px-wide content gives 800 / 400 = 2, and three quarters of that is 1.5; the
        // content then shows 600 x 300 at (100, 150), centred in 800 x 600.
        EXPECT_FLOAT_EQ (zoomport.getZoom(), 800.0f / 400.0f * 0.75f);
        EXPECT_EQ (zoomport.getLocalArea (content, content->getLocalBounds().toFloat()),
                   juce::Rectangle<float> (100.0f, 150.0f, 600.0f, 300.0f));
    }

    struct WheelCase
    {
        const char* name;
        float deltaY;
        float factor;
    };

    // The factor is one plus the step, clamped to 0.5 to 1.5: +2 gives 3 and clamps to 1.5, -1
    // gives 0 and clamps to 0.5, and +0.2 gives 1.2.
    const WheelCase wheelCases[] {
        { "PlusTwoIsClampedTo1_5",       2.0f,  1.5f },
        { "MinusOneIsClampedTo0_5",     -1.0f,  0.5f },
        { "PlusAFifthZoomsBy1_2",        0.2f,  1.2f },
    };

    class ZoomportWheel : public Zoomport, public testing::WithParamInterface<WheelCase> {};

    TEST_P (ZoomportWheel, ZoomsAboutTheMouseByOnePlusTheStep)
    {
        const auto before = zoomport.getZoom();
        const juce::Point<float> pivot (100.0f, 50.0f);
        const auto pivotOnScreen = onScreen (pivot);

        wheelOver (pivot, GetParam().deltaY);

        EXPECT_NEAR (zoomport.getZoom(), before * GetParam().factor, 1.0e-4f);
        EXPECT_LT (onScreen (pivot).getDistanceFrom (pivotOnScreen), 1.5f) << "the point under the mouse stays";
        // One step must produce exactly one transform notification and one report.
        EXPECT_EQ (content->transformChanges, 1);
        ASSERT_EQ (reported.size(), 1);
        EXPECT_FLOAT_EQ (reported[0], zoomport.getZoom());
    }

    INSTANTIATE_TEST_SUITE_P (Zoomport, ZoomportWheel, testing::ValuesIn (wheelCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (Zoomport, AStepBeyondTheLimitsIsRefusedButStillReportsTheScale)
    {
        // From 8 a further zoom-in step is refused and the scale stays at 8, but the current scale
        // is still reported once.
        zoomport.setZoom (8.0f);
        reported.clear();

        wheelOver ({ 200.0f, 100.0f }, 0.5f);
        EXPECT_FLOAT_EQ (zoomport.getZoom(), 8.0f);
        EXPECT_EQ (reported, juce::Array<float> (8.0f));

        // At 0.02 a zoom-out step is likewise refused and still produces one report.
        zoomport.setZoom (0.02f);
        reported.clear();
        wheelOver ({ 200.0f, 100.0f }, -0.5f);
        EXPECT_NEAR (zoomport.getZoom(), 0.02f, 1.0e-6f);
        ASSERT_EQ (reported.size(), 1);
    }

    struct FitCase
    {
        const char* name;
        int width, height;
        float zoom;
    };

    // The zoomport is 800 x 600: a content of its shape or wider fits by width, a taller one by
    // height, always at three quarters of the scale at which it touches the view's edges.
    const FitCase fitCases[] {
        { "WideFitsByWidth",            400,  200, 800.0f / 400.0f * 0.75f },
        { "TheViewsShapeFitsByBoth",   1600, 1200, 800.0f / 1600.0f * 0.75f },
        { "SquareFitsByHeight",        1000, 1000, 600.0f / 1000.0f * 0.75f },
        { "TallFitsByHeight",          4200, 9000, 600.0f / 9000.0f * 0.75f },
        { "ThinAndTallFitsByHeight",     20, 2000, 600.0f / 2000.0f * 0.75f },
        { "SmallIsEnlarged",             80,   40, 800.0f / 80.0f * 0.75f },
    };

    // gtest prints a failing case by its name, not by its raw bytes.
    void PrintTo (const FitCase& fit, std::ostream* out) { *out << fit.name; }

    class ZoomportFit : public Zoomport, public testing::WithParamInterface<FitCase> {};

    TEST_P (ZoomportFit, ShowsTheWholeContentCentredAtThreeQuartersOfTheSmallerRatio)
    {
        content->setSize (GetParam().width, GetParam().height);
        zoomport.zoomToFit (1.0f);

        EXPECT_NEAR (zoomport.getZoom(), GetParam().zoom, 1.0e-5f);
        const auto shown = zoomport.getLocalArea (content, content->getLocalBounds().toFloat());
        EXPECT_NEAR (shown.getCentreX(), 400.0f, 0.5f);
        EXPECT_NEAR (shown.getCentreY(), 300.0f, 0.5f);
        // The view shrunk by 10% on each side is 80 px left and right and 60 px top and bottom; a
        // fit at 0.75 of the touching scale leaves 12.5% on the fitting axis, so the content lies
        // within this, with 0.5 px of slack.
        EXPECT_TRUE (zoomport.getLocalBounds().toFloat().reduced (0.1f * 800.0f, 0.1f * 600.0f).expanded (0.5f).contains (shown))
            << "shown at " << shown.toString() << ", beyond the margin the fit keeps";
        // The last report equals the new scale, so the fit itself is reported.
        EXPECT_EQ (reported.getLast(), zoomport.getZoom());
    }

    INSTANTIATE_TEST_SUITE_P (Zoomport, ZoomportFit, testing::ValuesIn (fitCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    // One band case: content size, margin of the shown area, band height in px, and the expected
    // scale and vertical centre.
    struct CoveredFitCase
    {
        const char* name;
        int width, height, margin, covered;
        float zoom, centreY;
    };

    // The 800 x 600 zoomport with a band across its bottom: a content whose shown part would
    // reach into the band is fitted into the 800 x (600 - band) above it instead.
    const CoveredFitCase coveredFitCases[] {
        { "ClearOfTheBandFitsAsEver",         400, 200,   0, 100, 800.0f / 400.0f * 0.75f, 300.0f },
        { "ReachingIntoTheBandFitsAbove",     400, 800,   0, 100, 500.0f / 800.0f * 0.75f, 250.0f },
        { "OnlyTheMarginInTheBandFitsAsEver", 400, 800, 100, 100, 600.0f / 800.0f * 0.75f, 300.0f },
        { "AShownEdgeInTheBandFitsAbove",     400, 800,  40, 100, 500.0f / 800.0f * 0.75f, 250.0f },
        { "ABandOverTheWholeViewFitsAsEver",  400, 800,   0, 600, 600.0f / 800.0f * 0.75f, 300.0f },
        { "NoBandFitsAsEver",                 400, 800,   0,   0, 600.0f / 800.0f * 0.75f, 300.0f },
    };

    void PrintTo (const CoveredFitCase& fit, std::ostream* out) { *out << fit.name; }

    class ZoomportCoveredFit : public Zoomport, public testing::WithParamInterface<CoveredFitCase> {};

    TEST_P (ZoomportCoveredFit, KeepsTheShownPartAboveTheBand)
    {
        content->setSize (GetParam().width, GetParam().height);
        content->margin = GetParam().margin;
        // Worked example, ReachingIntoTheBand: 400 x 800 fits at 600 / 800 * 0.75 = 0.5625, which
        // shows 450 px from y 75 to 525 and crosses the band starting at 500. It is therefore
        // refitted into 800 x 500 at 500 / 800 * 0.75, centred at y 250. With a margin of 100 the
        // shown 600 px span only y 131 to 469, so the normal fit stays.
        zoomport.setCoveredBottom (GetParam().covered);
        zoomport.zoomToFit (1.0f);

        EXPECT_NEAR (zoomport.getZoom(), GetParam().zoom, 1.0e-5f);
        const auto shown = zoomport.getLocalArea (content, content->getLocalBounds().toFloat());
        EXPECT_NEAR (shown.getCentreX(), 400.0f, 0.5f);
        EXPECT_NEAR (shown.getCentreY(), GetParam().centreY, 0.5f);
        EXPECT_EQ (reported.getLast(), zoomport.getZoom());
    }

    INSTANTIATE_TEST_SUITE_P (Zoomport, ZoomportCoveredFit, testing::ValuesIn (coveredFitCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (Zoomport, AFitMayLeaveTheLimitsAndTheNextStepIsRefused)
    {
        content->setSize (20, 2);
        // 20 x 2 fits by width at 800 / 20 * 0.75 = 30; the fit may set this scale even though a
        // wheel step could not reach it.
        zoomport.zoomToFit (1.0f);
        EXPECT_FLOAT_EQ (zoomport.getZoom(), 30.0f);

        // A zoom-out step from 30 is refused as well, so the scale stays at 30.
        wheelOver ({ 10.0f, 100.0f }, -0.5f);
        EXPECT_FLOAT_EQ (zoomport.getZoom(), 30.0f);
    }

    TEST_F (Zoomport, ResizingRefitsAndCentres)
    {
        zoomport.setZoom (3.0f);
        zoomport.panBy ({ 40.0f, 10.0f });

        // The earlier zoom and pan are discarded: the refit for 400 x 400 uses the smaller ratio
        // 400 / 400 = 1 times 0.75, and centres the content at (200, 200).
        zoomport.setSize (400, 400);
        EXPECT_FLOAT_EQ (zoomport.getZoom(), 0.75f);
        EXPECT_EQ (zoomport.getLocalArea (content, content->getLocalBounds().toFloat()).getCentre(),
                   juce::Point<float> (200.0f, 200.0f));
    }

    struct KeyCase
    {
        const char* name;
        juce::KeyPress key;
        bool consumed;
        float factor;
    };

    // Only Ctrl alone with '=' or '-' zooms, by 1.1 or 0.9; added Shift, no modifier, or another
    // key leaves the scale as it was.
    const KeyCase keyCases[] {
        { "CtrlEqualsZoomsIn",        juce::KeyPress ('=', juce::ModifierKeys::ctrlModifier, 0), true,  1.1f },
        { "CtrlMinusZoomsOut",        juce::KeyPress ('-', juce::ModifierKeys::ctrlModifier, 0), true,  0.9f },
        { "CtrlShiftEqualsIsIgnored", juce::KeyPress ('=', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0), false, 1.0f },
        { "MinusAloneIsIgnored",      juce::KeyPress ('-', {}, 0), false, 1.0f },
        { "CtrlOtherKeyIsIgnored",    juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0), false, 1.0f },
    };

    class ZoomportKeys : public Zoomport, public testing::WithParamInterface<KeyCase> {};

    TEST_P (ZoomportKeys, ZoomOnlyWithExactlyCtrl)
    {
        const auto before = zoomport.getZoom();
        // keyPressed returns whether the zoomport consumed the key.
        EXPECT_EQ (zoomport.keyPressed (GetParam().key, &window.content), GetParam().consumed);
        EXPECT_NEAR (zoomport.getZoom(), before * GetParam().factor, 1.0e-5f);
    }

    INSTANTIATE_TEST_SUITE_P (Zoomport, ZoomportKeys, testing::ValuesIn (keyCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (Zoomport, APlainDragDrawsALassoHandedToContentAndFollowersAtMouseUp)
    {
        // The press on empty content reaches the zoomport because the content takes no clicks
        // itself.
        input.press ({ 300.0f, 200.0f });
        // Dragging up and left to (250, 260) draws the lasso normalised to the rectangle from x
        // 250 to 300 and y 200 to 260.
        input.drag ({ 250.0f, 260.0f });

        const auto* lasso = findLasso();
        ASSERT_NE (lasso, nullptr);
        EXPECT_TRUE (lasso->isVisible());
        EXPECT_EQ (lasso->getBounds(), juce::Rectangle<int> (250, 200, 50, 60));

        // Releasing with Shift hides the lasso and hands the area to both the content and the
        // follower, together with the modifiers.
        input.release ({ 250.0f, 260.0f }, juce::ModifierKeys::shiftModifier);

        EXPECT_FALSE (lasso->isVisible());
        ASSERT_EQ (content->areas.size(), 1);
        // Content at scale 1.5 from (100, 150): (250, 200) is content (100, 33.3).
        EXPECT_EQ (content->areas[0], content->getLocalArea (&zoomport, juce::Rectangle<int> (250, 200, 50, 60)));
        EXPECT_TRUE (content->lastMods.isShiftDown());
        // The follower gets the area unconverted, in the zoomport's coordinates, with the zoomport
        // as its source.
        EXPECT_EQ (follower.areas, juce::Array<juce::Rectangle<int>> (juce::Rectangle<int> (250, 200, 50, 60)));
        ASSERT_EQ (follower.sources.size(), 1);
        EXPECT_EQ (follower.sources[0], &zoomport);
    }

    TEST_F (Zoomport, AClickWithoutDragSelectsNothing)
    {
        // A press and release at one point draws no lasso, so neither receiver gets an area.
        input.click ({ 300.0f, 200.0f });
        EXPECT_TRUE (content->areas.isEmpty());
        EXPECT_TRUE (follower.areas.isEmpty());
    }

    TEST_F (Zoomport, TheSpaceBarHoldsPanModeAndADragPans)
    {
        spaceBarHeld = true;
        // With the probe reporting the space bar as held, keyStateChanged enters pan mode, reports
        // it once and returns true.
        EXPECT_TRUE (zoomport.keyStateChanged (true, &window.content));
        EXPECT_TRUE (zoomport.isPanMode());
        EXPECT_EQ (panModes, juce::Array<bool> (true));
        bool takesClicks = true, childrenTakeClicks = true;
        // In pan mode the content and its children stop taking clicks, so every press reaches the
        // zoomport.
        content->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        EXPECT_FALSE (takesClicks || childrenTakeClicks) << "every press lands on the zoomport";

        const auto origin = onScreen ({ 0.0f, 0.0f });
        // A stroke of 60 px right and 15 px down moves the content by exactly that much, and no
        // lasso is drawn.
        input.stroke ({ { 400.0f, 300.0f }, { 430.0f, 300.0f }, { 460.0f, 315.0f } });
        EXPECT_EQ (onScreen ({ 0.0f, 0.0f }), origin + juce::Point<float> (60.0f, 15.0f));
        EXPECT_TRUE (content->areas.isEmpty()) << "no lasso while panning";
        EXPECT_TRUE (zoomport.isPanMode()) << "the space bar still holds it";

        spaceBarHeld = false;
        // When the space bar is released, pan mode ends and the content gets back the click flags
        // it set in its constructor.
        EXPECT_FALSE (zoomport.keyStateChanged (false, &window.content));
        EXPECT_FALSE (zoomport.isPanMode());
        content->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        EXPECT_FALSE (takesClicks);
        EXPECT_TRUE (childrenTakeClicks) << "the content's own flags come back";
    }

    TEST_F (Zoomport, ReleasingTheMiddleButtonEndsPanningEvenWithTheSpaceBarHeld)
    {
        spaceBarHeld = true;
        zoomport.keyStateChanged (true, &window.content);

        const auto origin = onScreen ({ 0.0f, 0.0f });
        // A middle-button press starts a pan even while the space bar already holds pan mode; the
        // drag totals -30 px in x and -10 px in y.
        input.press ({ 400.0f, 300.0f }, {}, juce::ModifierKeys::middleButtonModifier);
        input.drag ({ 380.0f, 290.0f });
        input.release ({ 370.0f, 290.0f });

        // The drag is applied in whole content units (1.5 px at this scale).
        EXPECT_EQ (onScreen ({ 0.0f, 0.0f }).x, origin.x - 30.0f);
        // 30 px is exactly 20 units at 1.5 px per unit, but 10 px is not a whole number of units,
        // so y is allowed half a unit (0.75 px).
        EXPECT_NEAR (onScreen ({ 0.0f, 0.0f }).y, origin.y - 10.0f, 0.75f);
        // The middle-button release ends pan mode even though the probe still reports the space
        // bar as held.
        EXPECT_FALSE (zoomport.isPanMode());

        // Off until the space bar's state changes.
        EXPECT_TRUE (zoomport.keyStateChanged (true, &window.content));
        EXPECT_TRUE (zoomport.isPanMode());
    }

    /** The zoom value held by the model and applied to the zoomport, as the main content wires
        the two: typed values go to the model, the model drives the zoomport, and the zoomport's
        reports go back to the model. */
    struct ModelWiring : public UpdateableComponent
    {
        // The value box and the zoomport both write into the ZoomManager; it calls zoomChanged on
        // the registered panel, which pushes the model's value back to both.
        ModelWiring (ZoomportComponent& view, ZoomValueComponent& box) : zoomport (view), valueBox (box)
        {
            // Registering this object in panels is what makes ZoomManager call its zoomChanged.
            panels.add (this);
            zoomport.onZoomChanged = [this] (float scale) { zoom.setZoom (scale); };
            valueBox.onZoom = [this] (float scale) { zoom.setZoom (scale); };
        }

        void zoomChanged() override
        {
            zoomport.setZoom (zoom.getZoom());
            valueBox.setZoom (zoom.getZoom());
        }

        ZoomportComponent& zoomport;
        ZoomValueComponent& valueBox;
        PanelList panels;
        // panels is declared before zoom, so it is constructed first and already exists when zoom
        // receives its address.
        ZoomManager zoom { &panels };
    };

    TEST_F (Zoomport, ATypedValueTheViewRefusesIsNotKeptAsTheZoom)
    {
        ZoomValueComponent valueBox;
        valueBox.setSize (80, 30);
        ModelWiring wiring (zoomport, valueBox);

        valueBox.getEditor().getEditor().setText ("250%", false);
        valueBox.getEditor().commit();
        // "250%" goes from the box to the model as 2.5, then from the model to the zoomport, and
        // the box keeps showing "250%".
        EXPECT_FLOAT_EQ (wiring.zoom.getZoom(), 2.5f);
        EXPECT_NEAR (zoomport.getZoom(), 2.5f, 1.0e-5f);
        EXPECT_EQ (valueBox.getEditor().getText(), "250%");

        // 1500% (a scale of 15) is refused by the zoomport; the model ends back at 2.5, and the
        // box text returns to "250%".
        valueBox.getEditor().getEditor().setText ("1500%", false);
        valueBox.getEditor().commit();
        EXPECT_NEAR (wiring.zoom.getZoom(), 2.5f, 1.0e-5f);
        EXPECT_NEAR (zoomport.getZoom(), 2.5f, 1.0e-5f);
        EXPECT_EQ (valueBox.getEditor().getText(), "250%");
    }
}
