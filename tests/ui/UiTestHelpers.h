#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "dialogs/DialogPresenter.h"
#include "MessageLoop.h"

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vantor
{
/** Every component of type T below `parent`, depth first in child order. */
template <typename T>
std::vector<T*> findAll (juce::Component& parent)
{
    std::vector<T*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child))
            found.push_back (match);

        for (auto* below : findAll<T> (*child))
            found.push_back (below);
    }

    return found;
}

/** The text button below `parent` that shows `text`; throws when there is none. */
inline juce::TextButton& findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* button : findAll<juce::TextButton> (parent))
        if (button->getButtonText() == text)
            return *button;

    throw std::runtime_error ("no button " + text.toStdString());
}

/** Runs the message loop until every message posted so far has been delivered. */
inline void pumpPostedMessages()
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    pumpMessagesUntil ([delivered] { return *delivered; }, 3000);
}

/** Closes every modal component still open and lets their callbacks run, so each test starts
    with none. */
inline void closeAllModalComponents()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pumpPostedMessages();
}

/** A presenter that keeps what it is given, for answering later. */
class RecordingPresenter : public DialogPresenter
{
public:
    struct Request
    {
        juce::String title, message;
        juce::StringArray buttonTexts;
        std::function<void (int)> answer;
    };

    void present (const juce::String& title, const juce::String& message,
                  const juce::StringArray& buttonTexts, std::function<void (int)> answer) override
    {
        requests.push_back ({ title, message, buttonTexts, std::move (answer) });
    }

    std::deque<Request> requests; // answering may add requests: references must stay valid
};
} // namespace vantor
