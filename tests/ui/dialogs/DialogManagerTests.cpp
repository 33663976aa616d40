/*
 * Tests the dialog manager singleton in two ways. The first uses a recording presenter that
 * captures title, message and buttons without opening any window; the second uses real modal
 * dialogs driven by clicks, mouse events and keys. Every dialog shown through the local helper
 * gets a RecordingCallback that writes its answers and its own deletion into a CallbackRecord
 * owned by the fixture, so a test can inspect both after the callback is gone. The presenter
 * fixture installs its presenter in SetUp and removes it in TearDown, after answering every
 * recorded request; the window fixture closes all modal components in TearDown.
 */
#include <gtest/gtest.h>

#include "dialogs/DialogManager.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"

using namespace vantor;

namespace
{
    /** Remembers every answer and whether it was deleted, in a record that outlives it. */
    struct CallbackRecord
    {
        // Every result passed to modalStateFinished, in order; expecting exactly { 1 } also proves
        // the callback ran only once.
        std::vector<int> results;
        // Set by the callback's destructor, so a test can see that the callback was destroyed,
        // including a refused callback that never received a result.
        bool deleted = false;
    };

    // Handed to the manager as a raw new pointer; the tests expect it to be deleted once its
    // dialog is answered or refused.
    class RecordingCallback : public juce::ModalComponentManager::Callback
    {
    public:
        // The optional then runs after the result is recorded, which lets a test show another
        // dialog from inside the callback.
        RecordingCallback (CallbackRecord& r, std::function<void (int)> then = {})
            : record (r), onResult (std::move (then)) {}
        ~RecordingCallback() override { record.deleted = true; }

        // The result is stored before onResult runs, so the record holds the answer even if the
        // follow-up shows a new dialog.
        void modalStateFinished (int result) override
        {
            record.results.push_back (result);

            if (onResult)
                onResult (result);
        }

    private:
        // A reference, so the record must outlive the callback; the fixture members do, even for
        // dialogs answered in TearDown.
        CallbackRecord& record;
        std::function<void (int)> onResult;
    };

    // Returns the dialog component, or nullptr when a presenter is installed or the message is
    // refused. The default buttons give OK index 0 and Cancel index 1, which is why pressing
    // Cancel answers 1 in the tests.
    DialogComponent* show (const juce::String& title, const juce::String& message, CallbackRecord& record,
                           std::function<void (int)> then = {}, const juce::StringArray& buttons = { "OK", "Cancel" })
    {
        return DialogManager::getInstance().show (title, message, buttons, new RecordingCallback (record, std::move (then)));
    }


    //==============================================================================
    // Through the presenter: what the program would show, answered without a window.

    /** Records live in the fixture: dialogs still open are answered in TearDown. */
    class DialogManagerTest : public testing::Test
    {
    protected:
        // These are fixture members rather than test locals because the callbacks of dialogs left
        // open are answered in TearDown, after the test body has returned.
        CallbackRecord record, first, second, refused, later, again, sameMessage, sameTitle, a, b, aAgain;
    };

    class DialogManagerSeam : public DialogManagerTest
    {
    protected:
        // Installed before any show, so no window is opened in these tests.
        void SetUp() override { DialogManager::getInstance().setPresenter (&presenter); }

        void TearDown() override
        {
            // Answering an answered dialog does nothing, so this ends whatever is still open.
            for (size_t i = 0; i < presenter.requests.size(); ++i)
                presenter.requests[i].answer (-1);

            // The presenter is a fixture member destroyed with the fixture, so it must not stay
            // installed; later suites also need real windows.
            DialogManager::getInstance().setPresenter (nullptr);
        }

        RecordingPresenter presenter;
    };

    TEST_F (DialogManagerSeam, PresentsTitleMessageAndButtonsWithoutAWindow)
    {
        // Under a presenter, show returns no component and leaves no modal component open.
        EXPECT_EQ (show ("Whoops!", "Something went wrong.", record), nullptr);

        ASSERT_EQ (presenter.requests.size(), 1u);
        EXPECT_EQ (presenter.requests[0].title, "Whoops!");
        EXPECT_EQ (presenter.requests[0].message, "Something went wrong.");
        EXPECT_EQ (presenter.requests[0].buttonTexts, juce::StringArray ("OK", "Cancel"));
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_TRUE (record.results.empty());

        // The second answer is ignored: the results stay { 1 }, and the callback was already
        // deleted after the first answer.
        presenter.requests[0].answer (1);
        presenter.requests[0].answer (0);
        EXPECT_EQ (record.results, std::vector<int> { 1 });
        EXPECT_TRUE (record.deleted);
    }

    // While the first dialog with message A is open, a second A produces no request, and its
    // callback is deleted without ever being called.
    TEST_F (DialogManagerSeam, RefusesTheMessageOnScreenAndDiscardsItsCallback)
    {
        show ("A title", "A", first);
        show ("A title", "A", second);

        EXPECT_EQ (presenter.requests.size(), 1u);
        EXPECT_TRUE (second.deleted);
        EXPECT_TRUE (second.results.empty());
    }

    // The second show repeats the first's message A under another title and is refused. The third
    // repeats only the title with message B, so it is accepted: two requests in all, the second
    // with message B.
    TEST_F (DialogManagerSeam, ComparesMessagesNotTitles)
    {
        show ("First title", "A", first);
        show ("Second title", "A", sameMessage);
        show ("First title", "B", sameTitle);

        ASSERT_EQ (presenter.requests.size(), 2u);
        EXPECT_EQ (presenter.requests[1].message, "B");
        EXPECT_TRUE (sameMessage.deleted);
    }

    // Answering ends the first dialog, so the same message is accepted again.
    TEST_F (DialogManagerSeam, ShowsTheMessageAgainOnceAnswered)
    {
        show ("Title", "A", first);
        presenter.requests[0].answer (0);
        show ("Title", "A", second);

        EXPECT_EQ (presenter.requests.size(), 2u);
    }

    // The callback shows A again while the first answer is being delivered. The new request exists
    // and its callback is kept, so the first dialog already counts as ended when its callback
    // runs.
    TEST_F (DialogManagerSeam, TheCallbackMayShowTheSameMessageAgain)
    {
        show ("Title", "A", first, [this] (int) { show ("Title", "A", again); });
        presenter.requests[0].answer (0);

        ASSERT_EQ (presenter.requests.size(), 2u);
        EXPECT_EQ (presenter.requests[1].message, "A");
        EXPECT_FALSE (again.deleted);
    }

    // A, B, then A again: the third show is accepted even though the first A is still open,
    // because it is compared only with B, the latest message.
    TEST_F (DialogManagerSeam, OnlyTheMostRecentMessageIsRemembered)
    {
        show ("Title", "A", a);
        show ("Title", "B", b);
        show ("Title", "A", aAgain);

        EXPECT_EQ (presenter.requests.size(), 3u);
    }

    // With a null callback the dialog still ends when answered, so the same message can be shown a
    // second time.
    TEST_F (DialogManagerSeam, ADialogWithoutCallbackStillEnds)
    {
        DialogManager::getInstance().show ("Title", "A", { "Ok" }, nullptr);
        presenter.requests[0].answer (0);
        DialogManager::getInstance().show ("Title", "A", { "Ok" }, nullptr);

        EXPECT_EQ (presenter.requests.size(), 2u);
    }

    //==============================================================================
    // Real dialogs on the (virtual) screen.

    class DialogManagerWindows : public DialogManagerTest
    {
    protected:
        // Closes any modal component a test left open, so the next test starts with none.
        void TearDown() override { closeAllModalComponents(); }
    };

    TEST_F (DialogManagerWindows, ShowsAModalDialogThatDeletesItselfWhenAnswered)
    {
        // The SafePointer becomes null when the dialog deletes itself, which is what the last
        // check waits for.
        juce::Component::SafePointer<DialogComponent> dialog (show ("Title", "A", record));

        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_TRUE (dialog->isVisible());
        EXPECT_TRUE (dialog->isOnDesktop());

        // The click's answer arrives through the message loop, so messages are pumped for up to
        // 3000 ms until the result is recorded.
        findButton (*dialog, "Cancel").triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! record.results.empty(); }, 3000));

        EXPECT_EQ (record.results, std::vector<int> { 1 });
        EXPECT_TRUE (pumpMessagesUntil ([&] { return dialog == nullptr; }, 3000));
    }

    TEST_F (DialogManagerWindows, RefusesAMessageOnScreenUntilItsDialogEnds)
    {
        auto* dialog = show ("Title", "A", first);
        ASSERT_NE (dialog, nullptr);

        // Same message under another title, with the first dialog still modal: refused, the
        // callback deleted, and the modal count stays at 1.
        EXPECT_EQ (show ("Other title", "A", refused), nullptr);
        EXPECT_TRUE (refused.deleted);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

        findButton (*dialog, "OK").triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! first.results.empty(); }, 3000));
        EXPECT_EQ (first.results, std::vector<int> { 0 });
        // Once OK has answered 0, the same message is accepted again.
        EXPECT_NE (show ("Title", "A", later), nullptr);
    }

    TEST_F (DialogManagerWindows, TheCallbackMayShowTheSameMessageAgain)
    {
        DialogComponent* shownAgain = nullptr;
        // The real-window counterpart: a dialog shown from inside the callback must come up modal.
        auto* dialog = show ("Title", "A", first, [&] (int) { shownAgain = show ("Title", "A", again); });

        findButton (*dialog, "OK").triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! first.results.empty(); }, 3000));

        ASSERT_NE (shownAgain, nullptr);
        EXPECT_TRUE (shownAgain->isCurrentlyModal());
    }

    TEST_F (DialogManagerWindows, ARealMouseClickAnswersWithTheButtonsIndex)
    {
        auto* dialog = show ("Title", "Click me", record);
        ASSERT_NE (dialog, nullptr);
        // The dialog must be showing before its peer exists and can receive mouse events.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog->isShowing(); }, 3000));

        auto& cancel = findButton (*dialog, "Cancel");
        const auto where = dialog->getLocalPoint (&cancel, cancel.getLocalBounds().getCentre()).toFloat();
        auto* peer = dialog->getPeer();
        ASSERT_NE (peer, nullptr);

        // The global modifier state is set along with the event, so code that queries it sees the
        // same buttons as the event carries.
        const auto send = [&] (juce::ModifierKeys modifiers)
        {
            juce::ModifierKeys::currentModifiers = modifiers;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, modifiers,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        };
        // A move with no buttons, a left press, then a release at the centre of Cancel: a full
        // click routed through the peer.
        send ({});
        send (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send ({});

        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! record.results.empty(); }, 3000));
        EXPECT_EQ (record.results, std::vector<int> { 1 });
    }

    TEST_F (DialogManagerWindows, ADialogWithoutButtonsStaysUntilEndedOtherwise)
    {
        // An empty button list creates a dialog with no text buttons.
        juce::Component::SafePointer<DialogComponent> dialog (show ("Title", "Stuck", record, {}, {}));

        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (findAll<juce::TextButton> (*dialog).empty());
        // After 50 ms of message pumping it is still modal: nothing but exitModalState ends it,
        // and that call's 7 reaches the callback unchanged.
        pumpMessagesFor (50);
        EXPECT_TRUE (dialog->isCurrentlyModal());

        dialog->exitModalState (7);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog == nullptr; }, 3000));
        EXPECT_EQ (record.results, std::vector<int> { 7 });
    }

    //==============================================================================
    // The keyboard in a dialog. The program's main window stays focused behind a dialog as
    // often as not, so keys come either to the dialog or to the window it blocks.

    enum class KeyTarget { dialog, blockedWindow };

    // One keyboard case: the buttons shown, the button focused first, the key, where the key is
    // sent, and the expected results, where empty means the dialog must stay open.
    struct DialogKeyCase
    {
        const char* name;
        juce::StringArray buttons;
        const char* focusedText; // the button given the focus first; nullptr: as the dialog opened
        juce::KeyPress key;
        KeyTarget target;
        std::vector<int> results;
    };

    // Lets gtest print a case by its name.
    void PrintTo (const DialogKeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

    class DialogKeys : public DialogManagerWindows,
                       public testing::WithParamInterface<DialogKeyCase>
    {
    protected:
        // A fresh window for each case, used as the blocked window behind the dialog.
        test::TestWindow window;
    };

    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
    const juce::StringArray okCancelSkip { "OK", "Cancel", "Skip" };

    TEST_P (DialogKeys, AnswerAsTheButtonTheyPress)
    {
        juce::Component::SafePointer<DialogComponent> dialog (show ("Title", "Keys", record, {}, GetParam().buttons));
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog->isShowing(); }, 3000));

        if (GetParam().focusedText != nullptr)
        {
            // The dialog's peer is focused and awaited first; then the chosen button takes the
            // focus, and the assertion confirms it has it.
            dialog->getPeer()->grabFocus();
            ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog->getPeer()->isFocused(); }, 3000));
            auto& button = findButton (*dialog, GetParam().focusedText);
            button.grabKeyboardFocus();
            ASSERT_TRUE (button.hasKeyboardFocus (false));
        }

        // The cast gives both branches of the conditional a common type, juce::Component&.
        test::InputDriver (GetParam().target == KeyTarget::dialog ? static_cast<juce::Component&> (*dialog) : window.top)
            .key (GetParam().key);

        if (GetParam().results.empty())
        {
            // For cases that expect no answer, waits 100 ms and then checks that the dialog is
            // still open and modal.
            pumpMessagesFor (100);
            EXPECT_TRUE (record.results.empty());
            EXPECT_TRUE (dialog != nullptr && dialog->isCurrentlyModal());
        }
        else
        {
            ASSERT_TRUE (pumpMessagesUntil ([&] { return ! record.results.empty(); }, 3000));
            EXPECT_EQ (record.results, GetParam().results);
        }
    }

    // Return answers with the focused button, or with index 0 if the focus is as the dialog
    // opened; this holds whether the key goes to the dialog or to the blocked window. Escape
    // answers with the Cancel button's index: 1 in OK, Cancel, Skip, and 0 for a lone " Cancel",
    // so leading padding still matches. Without a Cancel, Escape does nothing.
    INSTANTIATE_TEST_SUITE_P (Dialogs, DialogKeys, testing::Values (
        DialogKeyCase { "ReturnAnswersWithTheFirstButton",     okCancelSkip, nullptr, returnKey, KeyTarget::dialog, { 0 } },
        DialogKeyCase { "ReturnPressesTheFocusedButton",       okCancelSkip, "Skip",  returnKey, KeyTarget::dialog, { 2 } },
        DialogKeyCase { "ReturnInTheBlockedWindow",            okCancelSkip, nullptr, returnKey, KeyTarget::blockedWindow, { 0 } },
        DialogKeyCase { "ReturnInTheBlockedWindowPressesTheFocusedButton", okCancelSkip, "Skip", returnKey, KeyTarget::blockedWindow, { 2 } },
        DialogKeyCase { "EscapePressesCancel",                 okCancelSkip, nullptr, escapeKey, KeyTarget::dialog, { 1 } },
        DialogKeyCase { "EscapeInTheBlockedWindow",            okCancelSkip, "OK",    escapeKey, KeyTarget::blockedWindow, { 1 } },
        DialogKeyCase { "EscapePressesAPaddedCancel",          { " Cancel" }, nullptr, escapeKey, KeyTarget::dialog, { 0 } },
        DialogKeyCase { "EscapeWithoutACancelDoesNothing",     { "OK" },      nullptr, escapeKey, KeyTarget::dialog, {} },
        DialogKeyCase { "OtherKeysDoNothing",                  okCancelSkip, nullptr, juce::KeyPress ('x'), KeyTarget::dialog, {} }),
        [] (const auto& info) { return std::string (info.param.name); });

    // Ctrl+Q reaches onQuitKey both from the dialog with 'q' and from the blocked window with 'Q',
    // and it records no dialog result.
    TEST_F (DialogManagerWindows, CtrlQQuitsFromADialog)
    {
        test::TestWindow window;
        auto* dialog = show ("Title", "Quit from here", record);
        ASSERT_NE (dialog, nullptr);
        int quits = 0;
        dialog->onQuitKey = [&] { ++quits; };

        test::InputDriver (*dialog).key (juce::KeyPress ('q', juce::ModifierKeys::ctrlModifier, 0));
        EXPECT_EQ (quits, 1);
        test::InputDriver (window.top).key (juce::KeyPress ('Q', juce::ModifierKeys::ctrlModifier, 0));
        EXPECT_EQ (quits, 2);

        pumpMessagesFor (50);
        EXPECT_TRUE (record.results.empty()) << "quitting answers no dialog";
    }

    // X gives the focus of a closed window to the root window: the program would hear no key
    // until the next click.
    TEST_F (DialogManagerWindows, AnEndedDialogHandsTheFocusBack)
    {
        // The window and its content must hold the focus first, so the test can see the focus move
        // to the dialog and come back.
        test::TestWindow window;
        ASSERT_TRUE (window.focus());
        window.content.grabKeyboardFocus();
        ASSERT_TRUE (window.content.hasKeyboardFocus (false));

        juce::Component::SafePointer<DialogComponent> dialog (show ("Title", "Focus", record));
        ASSERT_NE (dialog, nullptr);
        dialog->getPeer()->grabFocus();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog->getPeer()->isFocused(); }, 3000));
        // Once the dialog's peer has the focus, the window content has lost it.
        EXPECT_FALSE (window.content.hasKeyboardFocus (false));

        findButton (*dialog, "OK").triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog == nullptr; }, 3000));

        // After the dialog is deleted, the window's peer gets the focus again and its content
        // regains the keyboard focus.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return window.peer().isFocused(); }, 3000));
        EXPECT_TRUE (window.content.hasKeyboardFocus (false));
    }
}
