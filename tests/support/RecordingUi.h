#pragma once

#include "model/UiBehaviour.h"

#include <vector>

namespace vantor
{
/** Answers the model's requests of the interface the way a test says and records them: the
    messages shown, the file choosers opened (answered with `answer`; a default File cancels),
    whether a window is active for an achievement toast, and which toasts were shown. */
class RecordingUi : public UiBehaviour
{
public:
    struct Message { juce::String title, text; juce::StringArray buttons; };
    struct Chooser { juce::String title; juce::File start; juce::String pattern; };

    void showMessage (const juce::String& title, const juce::String& text,
                      const juce::StringArray& buttons, std::function<void (int)>) override
    {
        messages.push_back ({ title, text, buttons });
    }

    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> onChosen) override
    {
        choosers.push_back ({ title, start, pattern });
        onChosen (answer);
    }

    void chooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> onChosen) override
    {
        choosers.push_back ({ title, start, pattern });
        onChosen (answer);
    }

    bool showAchievementToast (const juce::String& title, const juce::String& description) override
    {
        juce::ignoreUnused (description);
        if (! windowActive)
            return false;
        toasts.add (title);
        return true;
    }

    juce::File answer;
    std::vector<Message> messages;
    std::vector<Chooser> choosers;
    bool windowActive = true;
    juce::StringArray toasts;
};
} // namespace vantor
