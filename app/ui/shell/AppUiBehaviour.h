#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "dialogs/DialogComponent.h"
#include "model/UiBehaviour.h"

#include <utility>
#include <vector>

namespace vantor
{
/** The desktop program's answer to what the show document asks of the user: messages go to
    DialogManager, file questions to a file chooser that answers later, so the request returns
    at once. The desktop's chooser is JUCE's on Linux and the system's dialog on Windows
    (WindowsFileDialog). Owned by whoever owns the document, on the message thread. */
class AppUiBehaviour : public UiBehaviour
{
public:
    /** `useNativeFileChoosers` false makes the choosers JUCE's own windows instead of the
        desktop's (whose helper program may be missing). `choosersOwner`, when given, is the
        component in the window the desktop's choosers belong to: on Windows that window waits
        while one is open and has the keys again as it closes. */
    explicit AppUiBehaviour (bool useNativeFileChoosers = true, juce::Component* choosersOwner = nullptr);
    ~AppUiBehaviour() override;

    void showMessage (const juce::String& title, const juce::String& message,
                      const juce::StringArray& buttons, std::function<void (int)> onResult) override;

    /** Ends the dialog of this message, when it is still the one DialogManager opened for it. */
    void dismissMessage (const juce::String& message) override;

    /** The update's progress dialog (ProgressDialogComponent). */
    void showProgress (std::function<void (int)> onEnd) override;
    void updateProgress (const juce::String& message, float progress) override;
    void hideProgress() override;

    /** The running application's quit request, as the system would make it. */
    void requestQuit() override;

    /** An existing file, in open mode. */
    void chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                           std::function<void (const juce::File&)> onChosen) override;

    /** A file name to save under, in save mode, listing the folder's files that match the
        pattern and asking before an existing file is replaced. */
    void chooseFileToReplace (const juce::String& title, const juce::File& start, const juce::String& pattern,
                              std::function<void (const juce::File&)> onChosen) override;

    /** A folder, in open mode for directories. */
    void chooseFolder (const juce::String& title, const juce::File& start,
                       std::function<void (const juce::File&)> onChosen) override;

    /** Shows the achievement toast on the program's active window; false when none is active. */
    bool showAchievementToast (const juce::String& title, const juce::String& description) override;

private:
    void launchChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                        int flags, std::function<void (const juce::File&)> onChosen);

   #if JUCE_WINDOWS
    /** The system's dialog, which answers nobody once this object is gone. */
    void launchWindowsDialog (const juce::String& title, const juce::File& start, const juce::String& pattern,
                              int flags, std::function<void (const juce::File&)> onChosen);
   #endif

    const bool useNativeFileChoosers;
    const juce::Component::SafePointer<juce::Component> choosersOwner;

    // The dialogs opened for messages that may be dismissed later; entries whose dialog is gone
    // are dropped as new ones arrive.
    std::vector<std::pair<juce::String, juce::Component::SafePointer<DialogComponent>>> openDialogs;

    // The chooser of the last question, kept alive until the next one replaces it (an
    // asynchronous chooser ends the moment it is deleted).
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AppUiBehaviour)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppUiBehaviour)
};
} // namespace vantor
