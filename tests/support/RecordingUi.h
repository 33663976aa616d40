#pragma once

#include "model/UiBehaviour.h"

#include <utility>
#include <vector>

namespace vantor
{
/** Answers the model's requests of the interface the way a test says and records them: the
    messages shown (answered with `messageAnswer` when it is not negative), the messages
    dismissed, the file choosers opened (answered with `answer`; a default File cancels),
    whether a window is active for an achievement toast, which toasts were shown, the progress
    dialog (shown, its texts as "<text> <fraction>", ended by hideProgress or
    pressProgressCancel) and the quit requests. */
class RecordingUi : public UiBehaviour
{
public:
    struct Message { juce::String title, text; juce::StringArray buttons; std::function<void (int)> onResult; };
    struct Chooser { juce::String title; juce::File start; juce::String pattern; juce::String kind = {}; };

    void showMessage (const juce::String& title, const juce::String& text,
                      const juce::StringArray& buttons, std::function<void (int)> onResult) override
    {
        messages.push_back ({ title, text, buttons, onResult });
        if (messageAnswer >= 0 && onResult)
            onResult (messageAnswer);
    }

    void dismissMessage (const juce::String& text) override { dismissed.add (text); }

    void showProgress (std::function<void (int)> onEnd) override
    {
        progressShown = true;
        onProgressEnd = std::move (onEnd);
    }

    void updateProgress (const juce::String& text, float fraction) override { progress.add (text + " " + juce::String (fraction, 2)); }

    void hideProgress() override
    {
        if (std::exchange (progressShown, false) && onProgressEnd)
            std::exchange (onProgressEnd, nullptr) (1);
    }

    /** What the progress dialog's " Cancel" button does. */
    void pressProgressCancel()
    {
        progressShown = false;
        if (onProgressEnd)
            std::exchange (onProgressEnd, nullptr) (0);
    }

    void requestQuit() override { ++quitRequests; }

    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> onChosen) override
    {
        choosers.push_back ({ title, start, pattern });
        onChosen (answer);
    }

    void chooseFileToReplace (const juce::String& title, const juce::File& start, const juce::String& pattern,
                              std::function<void (const juce::File&)> onChosen) override
    {
        choosers.push_back ({ title, start, pattern, "replace" });
        onChosen (answer);
    }

    void chooseFolder (const juce::String& title, const juce::File& start,
                       std::function<void (const juce::File&)> onChosen) override
    {
        choosers.push_back ({ title, start, {}, "folder" });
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
    int messageAnswer = -1;
    juce::StringArray dismissed;
    bool progressShown = false;
    std::function<void (int)> onProgressEnd;
    juce::StringArray progress;
    int quitRequests = 0;
    std::vector<Message> messages;
    std::vector<Chooser> choosers;
    bool windowActive = true;
    juce::StringArray toasts;
};
} // namespace vantor
