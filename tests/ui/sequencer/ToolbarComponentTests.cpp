/*
 * Puts a ToolbarComponent in a 1000 x 100 test window and checks three things: its layout, its
 * name label and save mark against the model's saved state, and its zoom group's two-way link with
 * the model's zoom. Both the toolbar and ZoomRecorder are registered with the AppModel, so the
 * recorder's log shows which zoom hooks reached every panel. Controls are found by type within the
 * toolbar, and clicks go through the InputDriver in window coordinates.
 */
#include <gtest/gtest.h>

#include "canvas/ZoomControlComponent.h"
#include "AppModel.h"
#include "sequencer/Seperator.h"
#include "sequencer/ToolbarComponent.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"

#include <cmath>

using namespace vantor;
using namespace vantor::test;

namespace
{
/** Records the zoom hooks every registered panel gets. */
class ZoomRecorder : public UpdateableComponent
{
public:
    void zoomChanged() override { log.add ("zoom"); }
    void zoomToFitRequested() override { log.add ("fit"); }
    juce::StringArray log;
};

class ToolbarTest : public testing::Test
{
protected:
    ToolbarTest()
    {
        window.add (toolbar, { 0, 0, 1000, 50 });
        appModel.addUpdateableComponent (&toolbar);
        appModel.addUpdateableComponent (&recorder);
    }

    // The first Label found in the toolbar is taken to be the name label.
    juce::Label& label() { return *findAll<juce::Label> (toolbar).at (0); }
    ZoomControlComponent& zoomGroup() { return *findAll<ZoomControlComponent> (toolbar).at (0); }

    /** The save mark: the toolbar's own icon button, not one of the zoom group's. */
    juce::Button& saveIcon()
    {
        // The zoom group's icons are SvgButtons too, so only a direct child of the toolbar counts;
        // finding none throws and fails the test.
        for (auto* button : findAll<SvgButton> (toolbar))
            if (button->getParentComponent() == &toolbar)
                return *button;
        throw std::runtime_error ("no save icon");
    }

    // Twice the name's rounded-up width: 30.4 px becomes 31, then 62.
    int nameWidthOf (const juce::String& name) { return 2 * (int) std::ceil (label().getFont().getStringWidthFloat (name)); }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return window.top.getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
    }

    TemporaryHome home;
    AppModel appModel;
    TestWindow window { 1000, 100 };
    ToolbarComponent toolbar;
    ZoomRecorder recorder;
    InputDriver input { window.top };
};

TEST_F (ToolbarTest, LaysOutTheZoomGroupSeparatorAndName)
{
    toolbar.savedStateChanged ("Show", true);
    toolbar.resized();

    // The zoom group spans x 125 to 275, the 1 px separator sits at 275 and the label starts at
    // 288; the save icon follows the label's right edge.
    EXPECT_EQ (zoomGroup().getBounds(), juce::Rectangle<int> (125, 5, 150, 40));
    EXPECT_EQ (findAll<Seperator> (toolbar).at (0)->getBounds(), juce::Rectangle<int> (275, 10, 1, 30));
    EXPECT_EQ (label().getBounds(), juce::Rectangle<int> (288, -2, nameWidthOf ("Show"), 52));
    EXPECT_EQ (saveIcon().getBounds(), juce::Rectangle<int> (label().getRight(), 15, 30, 20));
}

TEST_F (ToolbarTest, TheSaveMarkFollowsTheModelsSavedState)
{
    // Waits until the fresh document is saved, then changes a step so the document is unsaved
    // again and the mark shows.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return appModel.dataManager.isSaved(); }, 5000));
    appModel.steps.setActiveStepSliceIds ({ 1, 2 });

    const auto name = appModel.dataManager.getFile().getFileNameWithoutExtension();
    EXPECT_EQ (label().getText(), name);
    EXPECT_EQ (label().getWidth(), nameWidthOf (name));
    EXPECT_TRUE (saveIcon().isVisible());
    EXPECT_EQ (saveIcon().getBounds(), juce::Rectangle<int> (label().getRight(), 15, 30, 20));

    // The deferred save a second later hides it again.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! saveIcon().isVisible(); }, 5000));
    EXPECT_TRUE (appModel.dataManager.isSaved());
}

TEST_F (ToolbarTest, ALongNameGetsTwiceItsWidthUntilTheNextLayout)
{
    const juce::String name ("A very long show name for a festival main stage with many screens and more");
    toolbar.savedStateChanged (name, false);
    EXPECT_EQ (label().getWidth(), nameWidthOf (name));
    // Until layout runs again, the doubled width may reach past the toolbar's right edge.
    EXPECT_GT (label().getRight(), toolbar.getWidth());

    toolbar.resized();
    // After resized the label ends at 995, 5 px inside the 1000 px toolbar.
    EXPECT_EQ (label().getRight(), 995);
}

TEST_F (ToolbarTest, ATypedZoomBecomesTheModelsZoomAndIsShownBack)
{
    auto& box = zoomGroup().getValueBox().getEditor();
    ASSERT_TRUE (typeIntoField (window, input, box, box.getEditor(), "150%"));

    // "150%" reads as 1.5 and reaches the panels as a single zoomChanged.
    EXPECT_FLOAT_EQ (appModel.zoom.getZoom(), 1.5f);
    EXPECT_EQ (recorder.log, juce::StringArray ("zoom"));
    EXPECT_EQ (box.getText(), "150%");

    appModel.zoom.setZoom (0.6666f);
    // 0.6666 shows as 66%, not 67%, so the percentage is cut off rather than rounded.
    EXPECT_EQ (box.getText(), "66%");
}

TEST_F (ToolbarTest, TheFitButtonAsksThePanelsToFit)
{
    input.click (centreOf (zoomGroup().getFitButton()));
    // Fit sends only zoomToFitRequested and no zoomChanged.
    EXPECT_EQ (recorder.log, juce::StringArray ("fit"));
}

TEST_F (ToolbarTest, ThePanToggleAndTheModelsPanModeFollowEachOther)
{
    auto& pan = zoomGroup().getPanButton();
    input.click (centreOf (pan));
    EXPECT_TRUE (appModel.zoom.isPanMode());
    EXPECT_TRUE (pan.getToggleState());
    EXPECT_EQ (recorder.log, juce::StringArray ("zoom"));

    // The space bar drives the same flag; the toggle follows without telling anyone again.
    appModel.zoom.setPanMode (false);
    EXPECT_FALSE (pan.getToggleState());
    // The second "zoom" is the model's own notice of the change; the toggle, following it, adds
    // none.
    EXPECT_EQ (recorder.log, juce::StringArray ({ "zoom", "zoom" }));
}

TEST_F (ToolbarTest, PaintsTheDarkestShadeAndAnAccentSeparator)
{
    const auto image = toolbar.createComponentSnapshot (toolbar.getLocalBounds(), false);
    // x 50 is plain background; x 275 is the separator's single column.
    EXPECT_EQ (image.getPixelAt (50, 25), juce::Colour (0xFF22333C));
    EXPECT_EQ (image.getPixelAt (275, 25), juce::Colour (0xFF19A9FF));
}
} // namespace
