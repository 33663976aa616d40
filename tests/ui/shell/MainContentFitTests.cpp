#include <gtest/gtest.h>

#include "canvas/Preview.h"
#include "canvas/ZoomportComponent.h"
#include "dialogs/DialogManager.h"
#include "AppModel.h"
#include "sequencer/Sequencer.h"
#include "shell/MainContentComponent.h"
#include "sidebar/SideBarComponent.h"
#include "SetupText.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
// A setup of columns x rows slices that fill a composition of this size, the lowest row
// reaching close to its bottom edge.
struct SetupShape
{
    const char* name;
    juce::Point<int> composition;
    int columns, rows;
    bool marginUnderSequencer = false; // the canvas's margin, fitted in the whole canvas, reaches under the sequencer

    int numSlices() const { return columns * rows; }

    juce::String text() const
    {
        const auto cellW = composition.x / columns, cellH = composition.y / rows;
        juce::String slices;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
            {
                const auto id = 1 + row * columns + column;
                const juce::Rectangle<int> cell (column * cellW, row * cellH, cellW, cellH);
                slices << makeSliceText (id, "Panel " + juce::String (id), cell.reduced (cellW / 40, cellH / 40));
            }
        return makeOneScreenSetupText (composition, "Wall", 7001, slices);
    }
};

void PrintTo (const SetupShape& shape, std::ostream* out) { *out << shape.name; }

const SetupShape tallSetup { "Tall", { 4000, 8800 }, 3, 9 };

// The whole interface on a generated setup, in a window of the test display's size.
class MainContentFitTest : public testing::Test
{
protected:
    void start (const SetupShape& shape)
    {
        const auto setup = home.getDocuments().getChildFile ("Resolume Arena/Preferences/AdvancedOutput.xml");
        ASSERT_TRUE (setup.getParentDirectory().createDirectory());
        ASSERT_TRUE (setup.replaceWithText (shape.text()));
        DialogManager::getInstance().setPresenter (&presenter);

        content = std::make_unique<MainContentComponent>();
        window.add (*content, window.top.getLocalBounds());
        ASSERT_TRUE (pumpMessagesUntil ([&] { return preview().getSliceButtons().size() == shape.numSlices(); }, 5000))
            << "the setup's slices never came in";
        pumpPostedMessages();
    }

    void TearDown() override
    {
        content.reset();
        DialogManager::getInstance().setPresenter (nullptr);
    }

    ZoomportComponent& zoomport() { return *findAll<ZoomportComponent> (*content).at (0); }
    Preview& preview() { return *findAll<Preview> (*content).at (0); }
    Sequencer& sequencer() { return *findAll<Sequencer> (*content).at (0); }
    SideBarComponent& sideBar() { return *findAll<SideBarComponent> (*content).at (0); }

    juce::Rectangle<float> inWindow (juce::Component& c) { return window.top.getLocalArea (&c, c.getLocalBounds().toFloat()); }

    /** Every slice where it can be seen and clicked: inside the canvas, above the sequencer. */
    void expectEverySliceAboveTheSequencer()
    {
        const auto canvas = inWindow (zoomport());
        const auto sequencerTop = inWindow (sequencer()).getY();
        for (auto* slice : preview().getSliceButtons())
        {
            const auto box = inWindow (*slice);
            EXPECT_LE (box.getBottom(), sequencerTop) << slice->getName() << " at " << box.toString();
            EXPECT_TRUE (canvas.contains (box)) << slice->getName() << " at " << box.toString() << ", the canvas at " << canvas.toString();
        }
    }

    TemporaryHome home;
    RecordingPresenter presenter;
    TestWindow window { 1920, 1080 };
    std::unique_ptr<MainContentComponent> content;
};

TEST_F (MainContentFitTest, ATallSetupFitsEverySliceAboveTheSequencer)
{
    start (tallSetup);
    expectEverySliceAboveTheSequencer();
}

TEST_F (MainContentFitTest, ATallSetupStaysAboveTheSequencerAtEverySizeAndBesideAnOpenPanel)
{
    start (tallSetup);

    for (auto size : { juce::Point<int> (1280, 720), juce::Point<int> (1920, 1200), juce::Point<int> (1000, 400) })
    {
        SCOPED_TRACE (size.toString());
        content->setSize (size.x, size.y);
        expectEverySliceAboveTheSequencer();
    }

    // The sequencer slides beside the panel, which reaches down to it in this window, and still
    // lies across the canvas's bottom.
    const auto sequencerTop = sequencer().getY();
    sideBar().getTabButton (SideBarComponent::factoryTab)->triggerClick();
    pumpPostedMessages();
    pumpMessagesUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 3000);
    ASSERT_GT (sequencer().getX(), 170) << "the sequencer did not slide";
    ASSERT_EQ (sequencer().getY(), sequencerTop);

    content->model->zoom.zoomToFit();
    expectEverySliceAboveTheSequencer();
}

// Setups whose composition the sequencer covers nothing of at the window's size (it may cover
// the canvas's margin): fitted in the whole canvas as ever, at three quarters of the smaller
// ratio and centred.
class MainContentUncoveredFitTest : public MainContentFitTest, public testing::WithParamInterface<SetupShape>
{
};

TEST_P (MainContentUncoveredFitTest, FitsInTheWholeCanvas)
{
    start (GetParam());

    auto& view = zoomport();
    auto& canvas = *view.getContent();
    const auto scale = 0.75f * juce::jmin ((float) view.getWidth() / (float) canvas.getWidth(), (float) view.getHeight() / (float) canvas.getHeight());
    EXPECT_FLOAT_EQ (view.getZoom(), scale);
    EXPECT_FLOAT_EQ (content->model->zoom.getZoom(), scale);
    const auto shown = view.getLocalArea (&canvas, canvas.getLocalBounds().toFloat());
    ASSERT_EQ (inWindow (view).getY() + shown.getBottom() > inWindow (sequencer()).getY(), GetParam().marginUnderSequencer);
    EXPECT_NEAR (shown.getCentreX(), (float) view.getWidth() / 2.0f, 0.5f);
    EXPECT_NEAR (shown.getCentreY(), (float) view.getHeight() / 2.0f, 0.5f);
    expectEverySliceAboveTheSequencer();
}

INSTANTIATE_TEST_SUITE_P (MainContent, MainContentUncoveredFitTest,
                          testing::Values (SetupShape { "Wide", { 8800, 4000 }, 9, 3, false },
                                           SetupShape { "FullHd", { 1920, 1080 }, 9, 3, true }),
                          [] (const auto& info) { return std::string (info.param.name); });
}
