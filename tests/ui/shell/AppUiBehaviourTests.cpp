/*
 * Exercises AppUiBehaviour's message and file-chooser calls against real JUCE modal windows, and
 * FileLess's Save As through them. Messages are checked through a RecordingPresenter installed in
 * the DialogManager singleton, and the tests answer its requests by hand. File choosers are found
 * as the current modal component by polling the message loop, then driven by setting the browser's
 * file name and clicking its action button. Each test gets a fresh temporary folder. Teardown
 * answers any pending request with -1, removes the presenter, closes modals and deletes the
 * folder, so no state carries into the next test.
 */
#include <gtest/gtest.h>

#include "shell/AppUiBehaviour.h"
#include "dialogs/DialogManager.h"
#include "store/FileLess.h"
#include "TemporaryHome.h"
#include "UiTestHelpers.h"

#include <optional>

using namespace vantor;

namespace
{
    class AppUiBehaviourTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // getNonexistentChildFile picks a name not yet in use, so files left by an earlier run
            // never appear in a listing.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("vantor-ui-test", "");
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            // Ends any request a test left open before the presenter is taken out of the
            // singleton.
            for (auto& request : presenter.requests)
                request.answer (-1);

            DialogManager::getInstance().setPresenter (nullptr);
            closeAllModalComponents();
            folder.deleteRecursively();
        }

        /** The front modal window once it is one of this type (null when none came). */
        template <typename Window>
        static Window* waitForModal()
        {
            Window* window = nullptr;
            // Polls for up to 3 s; on timeout the window stays null, which callers assert against.
            pumpMessagesUntil ([&window]
            {
                window = dynamic_cast<Window*> (juce::Component::getCurrentlyModalComponent());
                return window != nullptr;
            }, 3000);
            return window;
        }

        static juce::FileChooserDialogBox* openChooser() { return waitForModal<juce::FileChooserDialogBox>(); }


        RecordingPresenter presenter;
        juce::File folder;
        // answers and chosen collect callback results in the order they arrive.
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

        // Three calls give two requests. After both are answered only the first callback has run,
        // so the 100 + r callback never fires.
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
        // The browser opens in the start file's parent folder.
        EXPECT_EQ (browser->getRoot(), folder);

        browser->setFileName ("show.xml");
        // Clicking the verb button confirms the choice, and the callback is then awaited on the
        // message loop.
        findButton (*box, browser->getActionVerb()).triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! chosen.empty(); }, 3000));
        EXPECT_EQ (chosen, std::vector<juce::File> { existing });
    }

    TEST_F (AppUiBehaviourTest, CancellingAnswersWithNoFile)
    {
        behaviour.chooseFileToOpen ("Load", folder, "*.xml", [this] (const juce::File& f) { chosen.push_back (f); });

        auto* box = openChooser();
        ASSERT_NE (box, nullptr);
        // Leaving the modal state with 0 cancels, and the callback still runs, with a default
        // juce::File.
        box->exitModalState (0);

        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! chosen.empty(); }, 3000));
        EXPECT_EQ (chosen, std::vector<juce::File> { juce::File() });
    }

    //==============================================================================
    // The chooser that asks for a file name to save under: Save As, a failed save's "Save
    // elsewhere..." and the input map's export.
    class SaveChooserTest : public AppUiBehaviourTest
    {
    protected:
        juce::FileChooserDialogBox* openSaveChooser (const juce::File& start, const juce::String& pattern = "*.xml")
        {
            behaviour.chooseFileToReplace ("Save file as...", start, pattern,
                                           [this] (const juce::File& f) { chosen.push_back (f); });
            return openChooser();
        }

        /** The names the chooser lists once it has read the folder, in alphabetical order. */
        static juce::String listedNames (juce::FileChooserDialogBox& box)
        {
            // The list fills asynchronously, so this waits up to 3 s for loading to finish before
            // reading it.
            auto& list = findAll<juce::FileListComponent> (box).at (0)->directoryContentsList;
            pumpMessagesUntil ([&list] { return ! list.isStillLoading(); }, 3000);

            juce::StringArray names;
            for (int i = 0; i < list.getNumFiles(); ++i)
                names.add (list.getFile (i).getFileName());
            // sort (true) ignores case, which puts "older" between "Gig.xml" and "Rehearsal.xml".
            names.sort (true);
            return names.joinIntoString (", ");
        }

        /** Types the name into the chooser and presses its save button. */
        static void saveUnder (juce::FileChooserDialogBox& box, const juce::String& name)
        {
            auto* browser = findAll<juce::FileBrowserComponent> (box).at (0);
            browser->setFileName (name);
            findButton (box, browser->getActionVerb()).triggerClick();
        }

        /** The question the chooser asks before replacing a file, once it is open. */
        static juce::AlertWindow* waitForReplaceQuestion() { return waitForModal<juce::AlertWindow>(); }
    };

    TEST_F (SaveChooserTest, ListsTheFolderFilesOfThePatternAndItsFolders)
    {
        for (auto* name : { "Gig.xml", "Rehearsal.xml", "Tour.xml" })
            ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("<Vantor/>"));
        ASSERT_TRUE (folder.getChildFile ("map.png").replaceWithText ("not a project"));
        ASSERT_TRUE (folder.getChildFile ("older").createDirectory());

        auto* box = openSaveChooser (folder.getChildFile ("Gig.xml"));
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (findAll<juce::FileBrowserComponent> (*box).at (0)->isSaveMode());
        // The *.xml pattern leaves out map.png, while the folder "older" is still listed.
        EXPECT_EQ (listedNames (*box), "Gig.xml, older, Rehearsal.xml, Tour.xml");
    }

    TEST_F (SaveChooserTest, ANewNameIsTakenWithoutAQuestion)
    {
        auto* box = openSaveChooser (folder.getChildFile ("Gig.xml"));
        ASSERT_NE (box, nullptr);
        saveUnder (*box, "Fresh.xml");

        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! chosen.empty(); }, 3000));
        EXPECT_EQ (chosen, std::vector<juce::File> { folder.getChildFile ("Fresh.xml") });
        // No modal remains, so no replace question came up.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }

    TEST_F (SaveChooserTest, AnExistingNameIsTakenOnlyWhenTheUserAgreesToReplaceIt)
    {
        const auto existing = folder.getChildFile ("Gig.xml");
        ASSERT_TRUE (existing.replaceWithText ("<Vantor/>"));

        auto* box = openSaveChooser (existing);
        ASSERT_NE (box, nullptr);
        saveUnder (*box, "Gig.xml");

        auto* question = waitForReplaceQuestion();
        ASSERT_NE (question, nullptr) << "the chooser took an existing file's name without asking";
        // Declining must leave the chooser open and unanswered; the 100 ms pump gives any stray
        // callback time to arrive.
        findButton (*question, "Cancel").triggerClick();
        pumpMessagesFor (100);
        EXPECT_TRUE (chosen.empty()) << "declining to replace the file answered the chooser";
        ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), box) << "the chooser closed with the question";

        saveUnder (*box, "Gig.xml");
        question = waitForReplaceQuestion();
        ASSERT_NE (question, nullptr);
        findButton (*question, "Overwrite").triggerClick();

        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! chosen.empty(); }, 3000));
        EXPECT_EQ (chosen, std::vector<juce::File> { existing });
        EXPECT_EQ (existing.loadFileAsString(), "<Vantor/>") << "the chooser itself wrote nothing";
    }

    //==============================================================================
    // Save As through this chooser: it asks about the name as typed, the store about the
    // project file a name without an extension stands for.
    class SaveAsThroughTheChooser : public SaveChooserTest
    {
    protected:
        void SetUp() override
        {
            // The base SetUp creates the folder first. The presenter is installed before the store
            // exists, so every question the store asks is recorded.
            SaveChooserTest::SetUp();
            DialogManager::getInstance().setPresenter (&presenter);
            store.emplace ("3.9.0");
            store->setUiBehaviour (ui);
        }

        void TearDown() override
        {
            // The store is destroyed before the base teardown answers leftover requests and
            // removes the presenter.
            store.reset();
            SaveChooserTest::TearDown();
        }

        juce::File appFolder() const { return FileLess::getAppFolder(); }

        /** Save As, with this name typed into the chooser and its save button pressed. */
        juce::FileChooserDialogBox* saveAsTyping (const juce::String& name)
        {
            // moves counts completed Save As calls; when no chooser opens, null is returned and
            // nothing is typed.
            store->saveAs ([this] { ++moves; });
            auto* box = openChooser();
            if (box != nullptr)
                saveUnder (*box, name);
            return box;
        }

        /** Runs the message loop until the chooser and its question are gone. */
        static bool awaitNoModal()
        {
            // Zero modal components means the chooser and any replace question have both closed.
            return pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 3000);
        }

        TemporaryHome home;
        std::shared_ptr<AppUiBehaviour> ui = std::make_shared<AppUiBehaviour> (false);
        std::optional<FileLess> store;
        int moves = 0;
    };

    TEST_F (SaveAsThroughTheChooser, ANameWithoutTheExtensionSavesThatNamesProjectFileWithoutAQuestion)
    {
        // Names containing dots still get ".xml" appended, so "Show v1.2" becomes "Show v1.2.xml"
        // in the app folder, with no question and no file under the bare name.
        for (const juce::String name : { "myshow", "Gig 12.05.2025", "Show v1.2" })
        {
            SCOPED_TRACE (name);
            moves = 0;
            ASSERT_NE (saveAsTyping (name), nullptr);
            ASSERT_TRUE (awaitNoModal());

            EXPECT_TRUE (presenter.requests.empty());
            EXPECT_EQ (moves, 1);
            EXPECT_EQ (store->getFile(), appFolder().getChildFile (name + ".xml"));
            EXPECT_FALSE (appFolder().getChildFile (name).exists());
        }
    }

    TEST_F (SaveAsThroughTheChooser, ANameWithoutExtensionAsksBeforeTheProjectFileOfThatNameIsReplaced)
    {
        const auto existing = appFolder().getChildFile ("myshow.xml");
        ASSERT_TRUE (existing.replaceWithText ("<Vantor/>"));
        const auto before = store->getFile();

        for (const int answer : { 1, 0 }) // "Cancel", then "Replace"
        {
            SCOPED_TRACE (answer == 0 ? "replaced" : "cancelled");
            // Clearing the requests lets each pass look for exactly one new question.
            presenter.requests.clear();
            ASSERT_NE (saveAsTyping ("myshow"), nullptr);
            ASSERT_TRUE (pumpMessagesUntil ([this] { return ! presenter.requests.empty(); }, 3000))
                << "the store took an existing project's name without asking";
            // The question must come from the store through the presenter, not as the chooser's
            // own AlertWindow.
            EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()), nullptr)
                << "the chooser asked about a name without the extension";
            ASSERT_EQ (presenter.requests.size(), 1u);
            EXPECT_EQ (presenter.requests[0].message, "\"myshow.xml\" already exists. Do you want to replace it?");
            presenter.requests[0].answer (answer);
            ASSERT_TRUE (awaitNoModal());

            // Answer 1 keeps the previous file with no move; answer 0 switches to myshow.xml with
            // one move.
            EXPECT_EQ (store->getFile(), answer == 0 ? existing : before);
            EXPECT_EQ (moves, answer == 0 ? 1 : 0);
        }
    }

    TEST_F (SaveAsThroughTheChooser, AProjectFileNameTypedInFullIsAskedAboutOnce)
    {
        const auto existing = appFolder().getChildFile ("myshow.xml");
        ASSERT_TRUE (existing.replaceWithText ("<Vantor/>"));

        auto* box = saveAsTyping ("myshow.xml");
        ASSERT_NE (box, nullptr);
        // Typed with its extension, the name is an existing file, so the chooser asks; after
        // Overwrite the store must not ask a second time.
        auto* question = waitForReplaceQuestion();
        ASSERT_NE (question, nullptr);
        findButton (*question, "Overwrite").triggerClick();
        ASSERT_TRUE (awaitNoModal());

        EXPECT_TRUE (presenter.requests.empty()) << "asked a second time";
        EXPECT_EQ (store->getFile(), existing);
    }
}
