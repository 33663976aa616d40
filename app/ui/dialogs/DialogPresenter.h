#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vantor
{
/** Takes the dialogs that DialogManager would open as windows. Installed on the manager, it
    receives every dialog the manager agrees to show (the manager still refuses a message that
    is already on screen) and answers it when it likes: calling `answer` with a button index
    ends the dialog as pressing that button would. Tests use it to see what the program would
    show and to answer it without a window. */
class DialogPresenter
{
public:
    virtual ~DialogPresenter() = default;

    /** A dialog to show. `answer` may be called once, now or later; further calls do nothing.
        A dialog never answered stays "on screen" for the duplicate-message rule. */
    virtual void present (const juce::String& title, const juce::String& message,
                          const juce::StringArray& buttonTexts, std::function<void (int)> answer) = 0;
};
} // namespace vantor
