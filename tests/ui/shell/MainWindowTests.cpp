#include <gtest/gtest.h>

#include "AppModel.h"
#include "dialogs/DialogManager.h"
#include "lookandfeel/Palette.h"
#include "shell/MainContentComponent.h"
#include "shell/VantorApplication.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
// The program's main window with its whole content, on the fixture stage show.
class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::File (VANTOR_TEST_FIXTURES).getChildFile ("stage-show")
            .copyDirectoryTo (home.getDocuments().getChildFile ("Resolume Arena"));
        DialogManager::getInstance().setPresenter (&presenter);

        window = std::make_unique<VantorApplication::MainWindow> ("Vantor", Palette::windowBackgroundColour, 0);
        content = new MainContentComponent();
        window->setContentOwned (content, true);
        window->addToDesktop();
        window->setVisible (true);
        pumpMessagesUntil ([this] { return window->isShowing(); }, 3000);
        pumpPostedMessages();
    }

    void TearDown() override
    {
        window.reset();
        DialogManager::getInstance().setPresenter (nullptr);
    }

    TemporaryHome home;
    RecordingPresenter presenter;
    std::unique_ptr<VantorApplication::MainWindow> window;
    MainContentComponent* content = nullptr; // owned by the window
};

// A chooser that had the focus has just closed and left it to no component; the system
// already hands the window the next key, before the content has taken the focus back (its
// notice of the change is still posted, so no message runs in between).
TEST_F (MainWindowTest, AKeyReachingTheWindowWhileNothingHasTheFocusReachesTheKeyboardMap)
{
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    const auto lastStep = content->model->steps.getLastStep();
    window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::altModifier, 0));
    EXPECT_EQ (content->model->steps.getLastStep(), lastStep + 1) << "Alt+Right stopped at the window";
}
}
