/*
 * A single process-wide manager remembers the last message shown. It routes each show call either
 * to a new modal DialogComponent or, when a presenter is installed, to that presenter. The
 * remembered message is cleared when the dialog ends: by a modal callback attached after the
 * caller's, or in the presenter's answer before the caller's callback runs. Repeats are therefore
 * refused only while the same message is showing.
 */
#include "dialogs/DialogManager.h"

#include "dialogs/DialogPresenter.h"

#include <utility>

namespace vantor
{
DialogManager& DialogManager::getInstance()
{
    static DialogManager instance;
    return instance;
}

void DialogManager::setPresenter (DialogPresenter* newPresenter)
{
    presenter = newPresenter;
}

DialogComponent* DialogManager::show (const juce::String& title, const juce::String& message,
                                      const juce::StringArray& buttonTexts,
                                      juce::ModalComponentManager::Callback* callback)
{
    // Owning the callback at once means each early return deletes it without calling it.
    std::unique_ptr<juce::ModalComponentManager::Callback> ownedCallback (callback);

    if (message == lastMessage)
        return nullptr;

    lastMessage = message;

    if (presenter != nullptr)
    {
        presentWithoutWindow (title, message, buttonTexts, std::move (ownedCallback));
        return nullptr;
    }

    auto* dialog = new DialogComponent (title, message, buttonTexts);
    // Takes the keyboard focus; the last argument makes the modal manager delete the dialog when
    // it is dismissed.
    dialog->enterModalState (true, ownedCallback.release(), true);

    // Callbacks run last-attached first: the message is forgotten before the caller hears of
    // the answer, so the caller may show it again at once.
    juce::ModalComponentManager::getInstance()->attachCallback (
        dialog, juce::ModalCallbackFunction::create ([this] (int) { lastMessage.clear(); }));

    return dialog;
}

void DialogManager::presentWithoutWindow (const juce::String& title, const juce::String& message,
                                          const juce::StringArray& buttonTexts,
                                          std::unique_ptr<juce::ModalComponentManager::Callback> callback)
{
    // Shared so the answer can be copied around; whoever answers first ends the dialog.
    struct PendingAnswer
    {
        bool answered = false;
        std::unique_ptr<juce::ModalComponentManager::Callback> callback;
    };

    auto pending = std::make_shared<PendingAnswer>();
    pending->callback = std::move (callback);

    presenter->present (title, message, buttonTexts, [this, pending] (int result)
    {
        // exchange marks the dialog answered and returns the earlier flag, so any answer after the
        // first is ignored.
        if (std::exchange (pending->answered, true))
            return;

        lastMessage.clear();

        // Moved out so the callback runs once and is deleted right after it, even if the presenter
        // keeps the lambda.
        if (auto finishing = std::move (pending->callback))
            finishing->modalStateFinished (result);
    });
}
} // namespace vantor
