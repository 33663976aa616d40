/*
 * Starts the whole main content on a written tall setup and checks that the first opening of the
 * Views tab builds and shows a row for every slice of every screen. SetUp writes the setup file
 * under a temporary home, sends dialogs to a recording presenter, places the content in a 1920 by
 * 1080 window and waits until the preview has one slice button per setup slice. Only then does the
 * test click the tab. Each step ends in settle, so posted clicks and height animations are
 * finished before any bounds are read.
 */
#include <gtest/gtest.h>

#include "canvas/Preview.h"
#include "dialogs/DialogManager.h"
#include "AppModel.h"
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
// The whole interface on the tall setup, in a window of the test display's size, as the
// program starts: the side bar's panels have never been open.
class ViewsPanelOpeningTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The setup is written before the content is made, so the content finds it when it starts.
        const auto setup = home.getDocuments().getChildFile ("Resolume Arena/Preferences/AdvancedOutput.xml");
        // The folder is created first so that the file has somewhere to be written.
        ASSERT_TRUE (setup.getParentDirectory().createDirectory());
        ASSERT_TRUE (setup.replaceWithText (makeTallSetupText()));
        // Dialogs raised while the content loads go to the recording presenter; TearDown clears it
        // again.
        DialogManager::getInstance().setPresenter (&presenter);

        content = std::make_unique<MainContentComponent>();
        window.add (*content, window.top.getLocalBounds());
        // The slices arrive through the message loop, so messages are pumped for up to 5000 ms
        // until the preview holds as many slice buttons as the setup has slices.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return preview().getSliceButtons().size() == countTallSetupSlices(); }, 5000))
            << "the setup's slices never came in";
        settle();
    }

    void TearDown() override
    {
        // The content is destroyed before the presenter is cleared, so anything it does while
        // going away still finds a presenter set.
        content.reset();
        DialogManager::getInstance().setPresenter (nullptr);
    }

    /** Lets posted clicks and every height animation run to their end. */
    static void settle()
    {
        pumpPostedMessages();
        // The pass before the wait lets a posted click start its animations, and the pass after it
        // runs whatever the finished animations posted.
        pumpMessagesUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 3000);
        pumpPostedMessages();
    }

    Preview& preview() { return *findAll<Preview> (*content).at (0); }
    SideBarComponent& sideBar() { return *findAll<SideBarComponent> (*content).at (0); }

    void clickViewsTab()
    {
        sideBar().getTabButton (SideBarComponent::viewsTab)->triggerClick();
        settle();
    }

    ViewListComponent& viewList()
    {
        // Exactly one view list inside the panel holder means the Views panel is open. A throw
        // lets this reference-returning helper fail the test where an assertion could not.
        auto lists = findAll<ViewListComponent> (sideBar().getPanelHolder());
        if (lists.size() != 1)
            throw std::runtime_error ("the Views panel is not open");
        return *lists.front();
    }

    juce::Rectangle<int> inWindow (juce::Component& c) { return window.top.getLocalArea (&c, c.getLocalBounds()); }

    /** Every slice row of the first view's screens, made and where the panel shows it. */
    void expectEveryRowShown()
    {
        auto& list = viewList();
        auto* entry = list.findEntry (content->model->views.getViewIds().getFirst());
        ASSERT_NE (entry, nullptr);
        // The visible area is where the list's viewport overlaps the panel holder, both taken in
        // window coordinates.
        const auto shown = inWindow (list.getViewport()).getIntersection (inWindow (sideBar().getPanelHolder()));
        auto& drawer = list.getDrawer();

        for (const auto& screen : tallScreens)
        {
            auto* screenEntry = entry->findScreen (screen.id);
            ASSERT_NE (screenEntry, nullptr) << screen.name;
            auto& rows = screenEntry->getSliceList().getDrawer();
            for (int i = 0; i < screen.numSlices(); ++i)
            {
                const auto id = juce::String (screen.firstSliceId + i);
                auto* row = dynamic_cast<SliceButtonComponent*> (rows.findChildWithID (id));
                ASSERT_NE (row, nullptr) << screen.name << ": no row for slice " << id;
                EXPECT_TRUE (row->isShowing()) << "slice " << id;
                // Rows are indented and as wide as the list: their right edge is cut.
                const auto area = inWindow (*row);
                // Only the left, top and bottom edges must lie within the visible area; the right
                // edge is left out.
                EXPECT_TRUE (shown.getX() <= area.getX() && shown.getY() <= area.getY() && area.getBottom() <= shown.getBottom())
                    << id << " at " << area.toString() << ", the panel shows " << shown.toString();
                // A row whose bottom lies below the drawer's height would be cut off by the list's
                // content even while it sits inside the panel.
                EXPECT_LE (drawer.getLocalArea (row, row->getLocalBounds()).getBottom(), drawer.getHeight())
                    << "the list's content ends above slice " << id;
            }
        }
    }

    TemporaryHome home;
    RecordingPresenter presenter;
    TestWindow window { 1920, 1080 };
    std::unique_ptr<MainContentComponent> content;
};

TEST_F (ViewsPanelOpeningTest, TheFirstOpeningListsEveryRowOfEveryScreen)
{
    clickViewsTab();
    expectEveryRowShown();
}
} // namespace
