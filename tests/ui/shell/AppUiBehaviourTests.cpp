#include <gtest/gtest.h>

#include "shell/AppUiBehaviour.h"
#include "dialogs/DialogManager.h"
#include "UiTestHelpers.h"

using namespace vantor;

namespace
{
    class AppUiBehaviourTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("vantor-ui-test", "");
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            for (auto& request : presenter.requests)
                request.answer (-1);

            DialogManager::getInstance().setPresenter (nullptr);
            closeAllModalComponents();
            folder.deleteRecursively();
        }

        static juce::FileChooserDialogBox* openChooser()
        {
            juce::FileChooserDialogBox* box = nullptr;
            pumpMessagesUntil ([&box]
            {
                box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
                return box != nullptr;
            }, 3000);
            return box;
        }


        RecordingPresenter presenter;
        juce::File folder;
        std::vector<int> answers;
        std::vector<juce::File> chosen;
        AppUiBehaviour behaviour { false };
    };

    TEST_F (AppUiBehaviourTest, MessagesGoThroughTheDialogManager)
    {
        DialogManager::getInstance().setPresenter (&presenter);

        behaviour.showMessage ("Oh no! Load error...", "Bad file", { "Ok" }, [this] (int r) { answers.push_back (r); });
        behaviour.showMessage ("Oh no! Load error...", "Bad file", { "Ok" }, [this] (int r) { answers.push_back (100 + r); });
        behaviour.showMessage ("Title", "No one listens", { "Ok" }, {});

        ASSERT_EQ (presenter.requests.size(), 2u);
        EXPECT_EQ (presenter.requests[0].title, "Oh no! Load error...");
        EXPECT_EQ (presenter.requests[0].buttonTexts, juce::StringArray ("Ok"));

        presenter.requests[0].answer (0);
        presenter.requests[1].answer (0);
        EXPECT_EQ (answers, std::vector<int> { 0 });
    }

    TEST_F (AppUiBehaviourTest, OpenAsksForAnExistingFile)
    {
        const auto existing = folder.getChildFile ("show.xml");
        ASSERT_TRUE (existing.replaceWithText ("<Vantor/>"));

        behaviour.chooseFileToOpen ("Load Vantor document...", existing, "*.xml",
                                    [this] (const juce::File& f) { chosen.push_back (f); });
        auto* box = openChooser();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Load Vantor document...");

        auto* browser = findAll<juce::FileBrowserComponent> (*box).at (0);
        EXPECT_FALSE (browser->isSaveMode());
        EXPECT_EQ (browser->getRoot(), folder);

        browser->setFileName ("show.xml");
        findButton (*box, browser->getActionVerb()).triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! chosen.empty(); }, 3000));
        EXPECT_EQ (chosen, std::vector<juce::File> { existing });
    }

    TEST_F (AppUiBehaviourTest, CancellingAnswersWithNoFile)
    {
        behaviour.chooseFileToOpen ("Load", folder, "*.xml", [this] (const juce::File& f) { chosen.push_back (f); });

        auto* box = openChooser();
        ASSERT_NE (box, nullptr);
        box->exitModalState (0);

        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! chosen.empty(); }, 3000));
        EXPECT_EQ (chosen, std::vector<juce::File> { juce::File() });
    }

    TEST_F (AppUiBehaviourTest, SaveAsTakesAnExistingNameWithoutAWarning)
    {
        const auto existing = folder.getChildFile ("old.xml");
        ASSERT_TRUE (existing.replaceWithText ("<Vantor/>"));

        behaviour.chooseFileToSave ("Save file as...", existing, "*.xml",
                                    [this] (const juce::File& f) { chosen.push_back (f); });
        auto* box = openChooser();
        ASSERT_NE (box, nullptr);

        auto* browser = findAll<juce::FileBrowserComponent> (*box).at (0);
        EXPECT_TRUE (browser->isSaveMode());
        browser->setFileName ("old.xml");
        findButton (*box, browser->getActionVerb()).triggerClick();

        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! chosen.empty(); }, 3000));
        EXPECT_EQ (chosen, std::vector<juce::File> { existing });
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}
