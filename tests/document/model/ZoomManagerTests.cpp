/*
 * Checks that ZoomManager passes zoom, pan and fit requests to every panel in a shared
 * RecordingPanels list. The list logs each call as "panel.hook", so a whole run can be compared as
 * one space-separated string. Parameterised cases each run their calls on a fresh manager.
 */
#include "RecordingPanel.h"
#include "model/ZoomManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vantor;

namespace
{
// name becomes the test's suffix, and an empty expectedLog means no panel was told anything.
struct ZoomCase
{
    const char* name;
    std::function<void (ZoomManager&)> actions;
    const char* expectedLog;
};

class ZoomNotifications : public testing::TestWithParam<ZoomCase>
{
};
} // namespace

TEST_P (ZoomNotifications, NotifyEveryPanelInRegistrationOrderOnlyOnChange)
{
    RecordingPanels panels;
    ZoomManager zoom (&panels.list);

    GetParam().actions (zoom);

    EXPECT_EQ (panels.take(), GetParam().expectedLog);
}

// Repeating 2.0 logs once and 1.0 logs nothing, so 1.0 is the starting zoom. NaN never equals
// itself, so each NaN call notifies. Pan mode reports through the zoom hook: on, on, off gives two
// rounds.
INSTANTIATE_TEST_SUITE_P (
    ZoomManager, ZoomNotifications,
    testing::Values (
        ZoomCase { "SameZoomTwice", [] (ZoomManager& z) { z.setZoom (2.0f); z.setZoom (2.0f); }, "a.zoom b.zoom" },
        ZoomCase { "InitialZoomAgain", [] (ZoomManager& z) { z.setZoom (1.0f); }, "" },
        ZoomCase { "NaNAlwaysNotifies", [] (ZoomManager& z) { z.setZoom (std::nanf ("")); z.setZoom (std::nanf ("")); },
                   "a.zoom b.zoom a.zoom b.zoom" },
        ZoomCase { "PanOnAndOff", [] (ZoomManager& z) { z.setPanMode (true); z.setPanMode (true); z.setPanMode (false); },
                   "a.zoom b.zoom a.zoom b.zoom" },
        ZoomCase { "FitAlwaysAsks", [] (ZoomManager& z) { z.zoomToFit(); z.zoomToFit(); },
                   "a.zoomToFit b.zoomToFit a.zoomToFit b.zoomToFit" }),
    [] (const testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

TEST (ZoomManager, KeepsValuesWithoutPanels)
{
    ZoomManager zoom (nullptr);
    zoom.setZoom (0.25f);
    zoom.setPanMode (true);

    EXPECT_EQ (zoom.getZoom(), 0.25f);
    EXPECT_TRUE (zoom.isPanMode());
}

TEST (PanelNotifications, SeveralHooksReachOnePanelBeforeTheNext)
{
    RecordingPanels panels;
    // Both hooks reach panel a before panel b, and notifying leaves panel a's model null.
    notifyPanels (&panels.list, { &UpdateableComponent::stepsChanged, &UpdateableComponent::sequencesChanged });

    EXPECT_EQ (panels.take(), "a.steps a.sequences b.steps b.sequences");
    EXPECT_EQ (panels.a.model, nullptr);
}
