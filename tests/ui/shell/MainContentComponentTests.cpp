/*
 * Drives the whole main interface in a test window and checks its wiring, layout and focus
 * handling. The fixture copies a stage show into a temporary home before building the content, so
 * the model loads 22 slices at start-up. Each test then clicks side-bar tabs, resizes the content
 * or moves the keyboard focus, and pumps posted messages before checking the model and component
 * bounds. Parameterised suites cover layout sizes and the ways an inline rename can end, and two
 * tests without the fixture cover the side bar alone and a start with no output setup.
 */
#include <gtest/gtest.h>

#include "canvas/Preview.h"
#include "canvas/ResizableGridComponent.h"
#include "canvas/ZoomportComponent.h"
#include "dialogs/DialogManager.h"
#include "AppModel.h"
#include "sequencer/Sequencer.h"
#include "sequencer/ToolbarComponent.h"
#include "shell/MainContentComponent.h"
#include "sidebar/SideBarComponent.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
// The whole interface on the fixture stage show (22 slices), in a window of its own.
class MainContentTest : public testing::Test
{
protected:
    // The setup files must be in place before the content is constructed, because the model reads
    // them at start-up; the final pump lets the messages posted during start-up run before any
    // test checks the result.
    void SetUp() override
    {
        juce::File (VANTOR_TEST_FIXTURES).getChildFile ("stage-show")
            .copyDirectoryTo (home.getDocuments().getChildFile ("Resolume Arena"));
        // Routes dialogs to the recorder, so an unexpected dialog is captured rather than blocking
        // the test.
        DialogManager::getInstance().setPresenter (&presenter);

        content = std::make_unique<MainContentComponent>();
        window.add (*content, { 0, 0, 1000, 400 });
        pumpPostedMessages();
    }

    void TearDown() override
    {
        // The content is destroyed while the recorder is still installed, so any dialog raised
        // during teardown is still recorded.
        content.reset();
        DialogManager::getInstance().setPresenter (nullptr);
    }

    AppModel& model() { return *content->model; }
    // Each finder takes the first match in the content tree; at() throws if the component is
    // missing, so the test fails instead of dereferencing null.
    SideBarComponent& sideBar() { return *findAll<SideBarComponent> (*content).at (0); }
    Sequencer& sequencer() { return *findAll<Sequencer> (*content).at (0); }
    ResizableGridComponent& gridEditor() { return *findAll<ResizableGridComponent> (*content).at (0); }
    juce::Component& holder() { return sideBar().getPanelHolder(); }

    /** Clicks a tab as the user does (the click toggles it) and lets posted messages run. */
    void clickTab (SideBarComponent::Tab tab)
    {
        // The click goes through the button's own handler, which toggles the tab, just as a user's
        // click would.
        sideBar().getTabButton (tab)->triggerClick();
        pumpPostedMessages();
    }

    /** Lets the sequencer's slide run to its end. */
    void waitForSlide()
    {
        // Waits at most 3000 ms for the desktop animator to go idle; the result is not checked, so
        // a slide still running after that time is left to the assertions that follow.
        pumpMessagesUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }, 3000);
    }

    // Members are destroyed in reverse order, so the temporary home outlives the window and the
    // recorder.
    TemporaryHome home;
    RecordingPresenter presenter;
    TestWindow window { 1000, 400 };
    std::unique_ptr<MainContentComponent> content;
};

// True only when the registered panel's dynamic type is T or derives from it.
template <typename T>
bool is (UpdateableComponent* panel) { return dynamic_cast<T*> (panel) != nullptr; }

TEST_F (MainContentTest, RegistersThePanelsInOrderBeforeTheDocumentIsUsed)
{
    // The model's list order is the registration order, which is checked index by index below.
    const auto& panels = model().updateableComponents;
    ASSERT_EQ (panels.size(), 12);

    EXPECT_TRUE (is<MainContentComponent> (panels[0]));
    EXPECT_TRUE (is<Preview> (panels[1]));
    EXPECT_TRUE (is<ResizableGridComponent> (panels[2]));
    EXPECT_TRUE (is<SideBarComponent> (panels[3]));
    EXPECT_TRUE (is<Sequencer> (panels[4]));
    EXPECT_TRUE (is<ToolbarComponent> (panels[5]));
    EXPECT_TRUE (is<FileMenuComponent> (panels[6]));
    EXPECT_TRUE (is<StageListComponent> (panels[7]));
    EXPECT_TRUE (is<FactoryComponent> (panels[8]));
    EXPECT_TRUE (is<SequenceListComponent> (panels[9]));
    EXPECT_TRUE (is<ViewListComponent> (panels[10]));
    EXPECT_TRUE (is<ExportMapsComponent> (panels[11]));

    // The preview heard the start-up's screensChanged: every panel was registered in time.
    EXPECT_EQ (findAll<Preview> (*content).at (0)->getSliceButtons().size(), 22);
    // Every registered panel must point back to the same model the content owns.
    for (auto* panel : panels)
        EXPECT_EQ (panel->model, &model());
}

TEST_F (MainContentTest, StacksTheZoomportHolderSideBarSequencerAndToolbar)
{
    // A child's index in the content is its z-order: a higher index is painted above a lower one.
    auto indexOf = [this] (juce::Component& child) { return content->getIndexOfChildComponent (&child); };

    const auto zoomport = indexOf (*findAll<ZoomportComponent> (*content).at (0));
    // The zoomport is at index 0, so every other part is drawn over the canvas.
    EXPECT_EQ (zoomport, 0);
    EXPECT_EQ (indexOf (holder()), 1);
    EXPECT_LT (indexOf (holder()), indexOf (sideBar()));
    EXPECT_LT (indexOf (sideBar()), indexOf (sequencer()));
    // The sequencer's copy guide may lie above all of them; the toolbar is above the rest.
    EXPECT_LT (indexOf (sequencer()), indexOf (*findAll<ToolbarComponent> (*content).at (0)));
}

struct LayoutCase
{
    // The case's name is what the test is called and how a failing case is printed.
    const char* name;
    int width, height;
    juce::Rectangle<int> toolbar, sideBar, zoomport, sequencer;
};

// Without this, gtest would print the case as raw bytes.
void PrintTo (const LayoutCase& layout, std::ostream* out) { *out << layout.name; }

class MainContentLayoutTest : public MainContentTest, public testing::WithParamInterface<LayoutCase>
{
};

TEST_P (MainContentLayoutTest, PlacesEveryPart)
{
    const auto& expected = GetParam();
    // The new size is laid out straight away, so the bounds are checked without pumping messages.
    content->setSize (expected.width, expected.height);

    EXPECT_EQ (findAll<ToolbarComponent> (*content).at (0)->getBounds(), expected.toolbar);
    EXPECT_EQ (sideBar().getBounds(), expected.sideBar);
    EXPECT_EQ (findAll<ZoomportComponent> (*content).at (0)->getBounds(), expected.zoomport);
    EXPECT_EQ (sequencer().getBounds(), expected.sequencer);
}

// In FullHd, the toolbar is 50 high and the side bar 120 wide. The sequencer starts at 120 + 50 =
// 170, spans 1920 - 220 = 1700, and ends 50 above the bottom (930 + 100 = 1030). The smaller cases
// show each size clamped to zero rather than going negative. In Tiny, the 40-high window gets a
// 40-high toolbar, and the side bar is cut to the 100 width.
INSTANTIATE_TEST_SUITE_P (MainContent, MainContentLayoutTest, testing::Values (
    LayoutCase { "FullHd",          1920, 1080, { 0, 0, 1920, 50 }, { 0, 50, 120, 1030 }, { 120, 50, 1800, 1030 }, { 170, 930, 1700, 100 } },
    LayoutCase { "NarrowSequencer",  220,  400, { 0, 0, 220, 50 },  { 0, 50, 120, 350 },  { 120, 50, 100, 350 },   { 170, 250, 0, 100 } },
    LayoutCase { "FlatSequencer",    600,  150, { 0, 0, 600, 50 },  { 0, 50, 120, 100 },  { 120, 50, 480, 100 },   { 170, 100, 380, 0 } },
    LayoutCase { "Tiny",             100,   40, { 0, 0, 100, 40 },  { 0, 40, 100, 0 },    { 100, 40, 0, 0 },       { 150, 90, 0, 0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (MainContentTest, TheSequencerSlidesBesideAPanelThatReachesItAndBack)
{
    // The sequencer's right edge is kept from before the slide, so it can be checked once the
    // sequencer has moved.
    const auto right = sequencer().getRight();

    clickTab (SideBarComponent::factoryTab);
    ASSERT_GT (holder().getBottom(), sequencer().getY()) << "the panel must reach down to the sequencer";
    waitForSlide();
    // Once the slide ends, the sequencer's left edge sits 170 past the panel's width, as if the
    // panel widened the side bar.
    EXPECT_EQ (sequencer().getX(), holder().getWidth() + 170);
    EXPECT_EQ (sequencer().getRight(), right);

    // A new layout puts it back at once, whatever panel is open.
    content->setSize (1000, 401);
    EXPECT_EQ (sequencer().getX(), 170);

    // A second click on the same tab closes the panel, and the sequencer slides back to 170.
    clickTab (SideBarComponent::factoryTab);
    waitForSlide();
    EXPECT_FALSE (holder().isVisible());
    EXPECT_EQ (sequencer().getX(), 170);
    EXPECT_EQ (sequencer().getRight(), right);
}

TEST_F (MainContentTest, OneTabIsOnAndTheHolderTakesItsPanelsSize)
{
    clickTab (SideBarComponent::fileTab);
    // Clicking a second tab switches away from the first without closing in between.
    clickTab (SideBarComponent::sequencesTab);

    EXPECT_FALSE (sideBar().getTabButton (SideBarComponent::fileTab)->getToggleState());
    EXPECT_TRUE (sideBar().getTabButton (SideBarComponent::sequencesTab)->getToggleState());
    ASSERT_EQ (holder().getNumChildComponents(), 1);
    auto* panel = holder().getChildComponent (0);
    EXPECT_NE (dynamic_cast<SequenceListComponent*> (panel), nullptr);
    // The holder sits just right of the 120-wide side bar and just below the 50-high toolbar, and
    // it takes its single panel's size.
    EXPECT_EQ (holder().getBounds(), juce::Rectangle<int> (120, 50, panel->getWidth(), panel->getHeight()));
    EXPECT_FALSE (gridEditor().isVisible());

    clickTab (SideBarComponent::sequencesTab);
    EXPECT_EQ (holder().getNumChildComponents(), 0);
    EXPECT_FALSE (holder().isVisible());
}

TEST_F (MainContentTest, TheFactoryTabSwitchesGridEditMode)
{
    clickTab (SideBarComponent::factoryTab);
    EXPECT_TRUE (gridEditor().isVisible());
    EXPECT_TRUE (model().grid.isEditing());

    clickTab (SideBarComponent::sequencesTab);
    EXPECT_FALSE (gridEditor().isVisible());
    EXPECT_FALSE (model().grid.isEditing());

    // Two clicks open and then close the factory panel, and closing it leaves grid edit mode as
    // well.
    clickTab (SideBarComponent::factoryTab);
    clickTab (SideBarComponent::factoryTab);
    EXPECT_FALSE (gridEditor().isVisible());
    EXPECT_FALSE (model().grid.isEditing());
}

TEST_F (MainContentTest, TheUpdateTabClosesThePanelAndStaysOff)
{
    clickTab (SideBarComponent::fileTab);
    // The update tab opens no panel and does not stay on: it also turns off the tab that was open.
    clickTab (SideBarComponent::updateTab);

    for (int tab = 0; tab < SideBarComponent::numTabs; ++tab)
        EXPECT_FALSE (sideBar().getTabButton (static_cast<SideBarComponent::Tab> (tab))->getToggleState()) << tab;
    EXPECT_EQ (holder().getNumChildComponents(), 0);
    EXPECT_FALSE (holder().isVisible());
}

TEST_F (MainContentTest, AFilePanelActionClosesThePanelOnceItHasReturned)
{
    clickTab (SideBarComponent::fileTab);
    findButton (holder(), "New").triggerClick();
    // The first pump lets the button's action return, and the second runs the panel close that was
    // posted after it.
    pumpPostedMessages();
    pumpPostedMessages();

    EXPECT_FALSE (sideBar().getTabButton (SideBarComponent::fileTab)->getToggleState());
    EXPECT_EQ (holder().getNumChildComponents(), 0);
}

TEST_F (MainContentTest, TheHeartButtonShowsTheCredits)
{
    // Called directly rather than through a click on the heart button.
    sideBar().showAbout();
    ASSERT_EQ (presenter.requests.size(), 1u);
    EXPECT_EQ (presenter.requests.front().title, "<3");
    EXPECT_EQ (presenter.requests.front().buttonTexts, juce::StringArray { "Awww..." });
    // The blank line inside the message is written as a Windows line break pair.
    EXPECT_TRUE (presenter.requests.front().message.contains ("\r\n\r\n"));
}

// Another window of the program (a file chooser, say) had the keyboard focus; the focus then
// goes to no component at all.
class MainContentFocusTest : public MainContentTest
{
protected:
    void SetUp() override
    {
        MainContentTest::SetUp();
        // The window gets the system's focus first; otherwise grabbing the focus inside it would
        // not stick.
        ASSERT_TRUE (window.focus());
        content->grabKeyboardFocus();
        ASSERT_TRUE (content->hasKeyboardFocus (false));

        other = std::make_unique<TestWindow> (300, 200);
        ASSERT_TRUE (other->focus());
        // The second window now holds the focus, so the main content has lost it.
        other->content.grabKeyboardFocus();
        ASSERT_TRUE (other->content.hasKeyboardFocus (false));
        // The system's own news of the focus change arrives, and the content hears of it.
        pumpMessagesFor (200);
    }

    void TearDown() override
    {
        other.reset();
        MainContentTest::TearDown();
    }

    std::unique_ptr<TestWindow> other;
};

TEST_F (MainContentFocusTest, TakesTheFocusBackWhenTheWindowThatHadItCloses)
{
    other.reset();
    // A single pump is enough: the content reclaims the focus from a posted message, with no timer
    // involved.
    pumpPostedMessages(); // in the turn after, before any input that followed
    EXPECT_TRUE (content->hasKeyboardFocus (false));
}

TEST_F (MainContentFocusTest, LeavesTheFocusAloneWhileTheWindowThatHadItStaysOnScreen)
{
    // What the system says when the user goes to another program.
    other->peer().handleFocusLoss();
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    pumpMessagesFor (100);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    // The other window must still hold the system's focus, showing the main window did not pull it
    // back.
    EXPECT_TRUE (other->peer().isFocused()) << "the main window took the system's focus";
}

// A name edited in place in a side panel, left by a key.
struct InlineRename
{
    const char* name;
    // On the views tab, the row is the header of the second view, which openRow adds first.
    SideBarComponent::Tab tab; // the first sequence's row, or the header of a second view
    // When this is zero, the edit is ended by clicking the canvas instead of by a key.
    int closingKey;            // 0: a click on the canvas
    bool renamed;
};

void PrintTo (const InlineRename& rename, std::ostream* out) { *out << rename.name; }

class KeysAfterARenameTest : public MainContentTest, public testing::WithParamInterface<InlineRename>
{
protected:
    void SetUp() override
    {
        MainContentTest::SetUp();
        ASSERT_TRUE (window.focus());
        content->grabKeyboardFocus();
        // The system's own news of the focus arrives, and the content's own request for the
        // focus a second after it was made comes and goes: it would hand the keys back by
        // itself, and the user renames later than that.
        pumpMessagesFor (1200);
        ASSERT_TRUE (content->hasKeyboardFocus (false));
    }

    SliceButtonComponent& openRow (SideBarComponent::Tab tab)
    {
        // The fixture's views are supplemented with one more, so the header at index 1 exists.
        if (tab == SideBarComponent::viewsTab)
            model().views.addView (false);
        clickTab (tab);
        waitForSlide();
        if (tab == SideBarComponent::viewsTab)
            return findAll<SingleViewListComponent> (holder()).at (1)->getHeader();
        return *findAll<SliceButtonComponent> (holder()).at (0);
    }

    juce::String nameOf (SideBarComponent::Tab tab)
    {
        if (tab == SideBarComponent::viewsTab)
            return model().views.getView (model().views.getViewIds()[1]).name;
        // The name checked is that of the first sequence, whose row openRow returns.
        return model().sequences.getSequenceName (model().sequences.getSequenceIds().getFirst());
    }

    juce::Component& canvas() { return *findAll<ZoomportComponent> (*content).at (0); }

    // Sends keys and clicks to the main window's top-level component, as real input would arrive.
    InputDriver input { window.top };
};

// The editor had the keys; closed, it leaves them to the keyboard map at once.
TEST_P (KeysAfterARenameTest, TheKeyboardMapHasTheKeysOnceTheEditorCloses)
{
    const auto& rename = GetParam();
    auto& row = openRow (rename.tab);
    const auto oldName = nameOf (rename.tab);

    row.onDoubleClick();
    ASSERT_TRUE (row.getNameLabel().isBeingEdited());
    for (auto c : juce::String ("Encore"))
        input.key (juce::KeyPress (c, {}, c));
    if (rename.closingKey != 0)
        input.key (juce::KeyPress (rename.closingKey));
    else
        input.click (window.top.getLocalPoint (&canvas(), canvas().getLocalBounds().getCentre()).toFloat());
    pumpPostedMessages();
    ASSERT_FALSE (row.getNameLabel().isBeingEdited());
    // Return and a canvas click keep the typed name, while Escape restores the old one.
    EXPECT_EQ (nameOf (rename.tab), rename.renamed ? "Encore" : oldName);

    const auto lastStep = model().steps.getLastStep();
    // Alt+Right is a keyboard-map shortcut that advances the last step by one, which proves the
    // keys left the editor.
    input.key (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::altModifier, 0));
    EXPECT_EQ (model().steps.getLastStep(), lastStep + 1) << "Alt+Right did not reach the keyboard map";
    EXPECT_TRUE (content->hasKeyboardFocus (false));
}

// Escape on a view is listed, but a canvas click is covered only for a sequence.
INSTANTIATE_TEST_SUITE_P (MainContent, KeysAfterARenameTest, testing::Values (
    InlineRename { "SequenceByReturn", SideBarComponent::sequencesTab, juce::KeyPress::returnKey, true },
    InlineRename { "SequenceByEscape", SideBarComponent::sequencesTab, juce::KeyPress::escapeKey, false },
    InlineRename { "SequenceByAClickOnTheCanvas", SideBarComponent::sequencesTab, 0, true },
    InlineRename { "ViewByReturn",     SideBarComponent::viewsTab,     juce::KeyPress::returnKey, true },
    InlineRename { "ViewByEscape",     SideBarComponent::viewsTab,     juce::KeyPress::escapeKey, false }),
    [] (const auto& info) { return std::string (info.param.name); });

// The content asks for the focus once more a second after it is made: by then the user may
// be typing a name already.
TEST_F (MainContentTest, ANameEditorOpenedRightAfterTheStartKeepsTheFocus)
{
    ASSERT_TRUE (window.focus());
    clickTab (SideBarComponent::sequencesTab);
    auto& row = *findAll<SliceButtonComponent> (holder()).at (0);
    // The editor opens before the content's one-second focus request has fired.
    row.onDoubleClick();
    ASSERT_TRUE (row.getNameLabel().isBeingEdited());

    // The 1200 ms wait lets that request fire while the editor is open.
    pumpMessagesFor (1200);
    EXPECT_TRUE (row.getNameLabel().isBeingEdited()) << "the content took the focus from the editor";
}

// The same for a modal window of the program opened by then, as a file chooser is: the name
// typed into it must reach it whole, not stop halfway when the content takes the keys.
TEST_F (MainContentTest, AModalWindowOpenedRightAfterTheStartKeepsTheFocus)
{
    ASSERT_TRUE (window.focus());
    TestWindow chooser (300, 200);
    ASSERT_TRUE (chooser.focus());
    // A modal window is entered here, standing in for a file chooser opened during the first
    // second.
    chooser.top.enterModalState (true);
    chooser.content.grabKeyboardFocus();
    ASSERT_TRUE (chooser.content.hasKeyboardFocus (false));

    pumpMessagesFor (1200);
    EXPECT_TRUE (chooser.content.hasKeyboardFocus (false)) << "the content took the focus from the modal window";
    EXPECT_TRUE (chooser.peer().isFocused()) << "the main window took the system's focus";
    // The modal state is ended before the chooser window goes out of scope.
    chooser.top.exitModalState (0);
}

TEST (SideBarLayout, ShortBarsShrinkTheLowerTabsAndTheHeart)
{
    // The export panel keeps its settings in Documents: a home of the test's own.
    TemporaryHome home;
    SideBarComponent sideBar;
    sideBar.setSize (120, 160);

    // Tabs are 50 high and stack from the top, so at a bar height of 160 the fourth tab gets the
    // last 10 pixels and the rest get none.
    const int expectedHeights[] = { 50, 50, 50, 10, 0, 0 };
    for (int tab = 0; tab < SideBarComponent::numTabs; ++tab)
        EXPECT_EQ (sideBar.getTabButton (static_cast<SideBarComponent::Tab> (tab))->getHeight(), expectedHeights[tab]) << tab;

    // The heart is the last SVG button found in the side bar.
    auto* heart = findAll<SvgButton> (sideBar).back();
    EXPECT_EQ (heart->getHeight(), 0);

    sideBar.setSize (120, 400);
    // At a height of 400, the heart fits again, 8 high and 21 above the bottom edge (371 + 8 =
    // 379).
    EXPECT_EQ (heart->getBounds(), juce::Rectangle<int> (16, 371, 78, 8));
}

/** The label over the canvas that tells of a missing output setup, or nullptr. */
juce::Label* findSetupNotice (juce::Component& content)
{
    // Matches the first label whose text begins with the notice's wording.
    for (auto* label : findAll<juce::Label> (content))
        if (label->getText().startsWith ("No output setup"))
            return label;
    return nullptr;
}

TEST (MainContentWithoutSetup, TheCanvasSaysWhereItLookedUntilARelinkBringsASetupIn)
{
    // Nothing is copied into this home, so the content starts without an output setup.
    TemporaryHome home;
    RecordingPresenter presenter;
    DialogManager::getInstance().setPresenter (&presenter);
    TestWindow window { 1000, 400 };
    auto content = std::make_unique<MainContentComponent>();
    window.add (*content, { 0, 0, 1000, 400 });
    pumpPostedMessages();

    const auto arena = home.getDocuments().getChildFile ("Resolume Arena");
    auto* notice = findSetupNotice (*content);
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isShowing());
    // The notice names the folder it searched, with the path in quotes.
    EXPECT_TRUE (notice->getText().contains (arena.getFullPathName().quoted())) << notice->getText();
    bool takesClicks = true, childrenTakeClicks = true;
    // The notice must not intercept clicks, either itself or through its children.
    notice->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks || childrenTakeClicks) << "the notice must leave the canvas its clicks";
    EXPECT_TRUE (content->getScreenBounds().contains (notice->getScreenBounds()));

    // The setup is put in place only after start-up; relinking reads it again without rebuilding
    // the content.
    juce::File (VANTOR_TEST_FIXTURES).getChildFile ("stage-show").copyDirectoryTo (arena);
    content->model->relinkOutputSetup();
    pumpPostedMessages();

    EXPECT_FALSE (notice->isVisible());
    EXPECT_EQ (findAll<Preview> (*content).at (0)->getSliceButtons().size(), 22);
    // The streaming message is evaluated only on failure, so front() is reached only when a
    // request exists.
    EXPECT_TRUE (presenter.requests.empty()) << "said in a dialog: " << presenter.requests.front().message;

    // As in the fixture's TearDown, the content goes first, while the recorder is still installed.
    content.reset();
    DialogManager::getInstance().setPresenter (nullptr);
}
}
