/*
 * Answers the document's requests to the user with the desktop's dialogs, each returning at once
 * and replying later through a callback. Messages go to DialogManager, and the dialogs it returns
 * are remembered by message text so dismissMessage can end them. The progress calls pass straight
 * to ProgressDialogComponent's static functions. The three choosers differ only in flags and all
 * meet in launchChooser. On Windows with native choosers this goes to the system dialog, which
 * answers only while this object lives. Elsewhere it uses a JUCE FileChooser kept in a member
 * until the next question replaces it.
 */
#include "shell/AppUiBehaviour.h"

#include "dialogs/DialogManager.h"
#include "dialogs/ProgressDialogComponent.h"
#include "shell/QuitCommand.h"
#include "widgets/AchievementComponent.h"

#if JUCE_WINDOWS
 #include "shell/WindowsFileDialog.h"
#endif

#include <algorithm>

namespace vantor
{
AppUiBehaviour::AppUiBehaviour (bool useNative, juce::Component* owner)
    : useNativeFileChoosers (useNative), choosersOwner (owner)
{
}

AppUiBehaviour::~AppUiBehaviour() = default;

void AppUiBehaviour::showMessage (const juce::String& title, const juce::String& message,
                                  const juce::StringArray& buttons, std::function<void (int)> onResult)
{
    // The wrapper lets an empty callback stand: the dialog still closes, and nothing is called.
    auto* dialog = DialogManager::getInstance().show (title, message, buttons,
                                                      juce::ModalCallbackFunction::create ([onResult = std::move (onResult)] (int result)
                                                      {
                                                          if (onResult)
                                                              onResult (result);
                                                      }));

    // Entries whose dialog has closed are pruned here, before the new entry is added, so the list
    // only grows with dialogs still open.
    openDialogs.erase (std::remove_if (openDialogs.begin(), openDialogs.end(),
                                       [] (const auto& entry) { return entry.second == nullptr; }),
                       openDialogs.end());
    if (dialog != nullptr)
        openDialogs.emplace_back (message, dialog);
}

void AppUiBehaviour::showProgress (std::function<void (int)> onEnd)
{
    ProgressDialogComponent::show (juce::ModalCallbackFunction::create ([onEnd = std::move (onEnd)] (int result)
    {
        if (onEnd)
            onEnd (result);
    }));
}

void AppUiBehaviour::updateProgress (const juce::String& message, float progress)
{
    ProgressDialogComponent::update (message, progress);
}

void AppUiBehaviour::hideProgress()
{
    ProgressDialogComponent::hide();
}

void AppUiBehaviour::requestQuit()
{
    QuitCommand::perform();
}

void AppUiBehaviour::dismissMessage (const juce::String& message)
{
    // Every open dialog with this exact text is ended, so two identical messages are both
    // dismissed, each with result −1.
    for (auto& [text, dialog] : openDialogs)
        if (text == message && dialog != nullptr)
            dialog->exitModalState (-1);
}

void AppUiBehaviour::chooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                       std::function<void (const juce::File&)> onChosen)
{
    launchChooser (title, start, pattern,
                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                   std::move (onChosen));
}

void AppUiBehaviour::chooseFileToReplace (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                          std::function<void (const juce::File&)> onChosen)
{
    // Without canSelectFiles JUCE's own chooser lists folders only: the files one might
    // replace, or whose names one would go by, would not be there to see.
    launchChooser (title, start, pattern,
                   juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting,
                   std::move (onChosen));
}

void AppUiBehaviour::chooseFolder (const juce::String& title, const juce::File& start,
                                   std::function<void (const juce::File&)> onChosen)
{
    // The empty pattern filters nothing; in folder mode no files are offered.
    launchChooser (title, start, {},
                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                   std::move (onChosen));
}

void AppUiBehaviour::launchChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                    int flags, std::function<void (const juce::File&)> onChosen)
{
   #if JUCE_WINDOWS
    if (useNativeFileChoosers)
    {
        launchWindowsDialog (title, start, pattern, flags, std::move (onChosen));
        return;
    }
   #endif

    // Reaching here on Windows means useNativeFileChoosers is false, so the flag also makes this a
    // JUCE window there; on Linux it picks the desktop's chooser when true. Replacing the member
    // deletes any chooser still waiting, which ends its question.
    fileChooser = std::make_unique<juce::FileChooser> (title, start, pattern, useNativeFileChoosers);
    fileChooser->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
    {
        // A cancelled chooser still calls back, with the File that getResult gives when nothing
        // was chosen.
        if (onChosen)
            onChosen (chooser.getResult());
    });
}

#if JUCE_WINDOWS
void AppUiBehaviour::launchWindowsDialog (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                          int flags, std::function<void (const juce::File&)> onChosen)
{
    // choosersOwner may be null; it is passed on as it stands.
    WindowsFileDialog (flags, title, start, pattern).open (choosersOwner, [self = juce::WeakReference<AppUiBehaviour> (this),
                                                                           onChosen = std::move (onChosen)] (const juce::File& chosen)
    {
        // The program may have begun to end while the dialog was open.
        if (self != nullptr && onChosen)
            onChosen (chosen);
    });
}
#endif

bool AppUiBehaviour::showAchievementToast (const juce::String& title, const juce::String& description)
{
    auto toast = std::make_unique<AchievementComponent> (title, description);
    // The toast finds a parent on its own when a window is active; when none is, it has none and
    // the unique_ptr deletes it on return.
    if (toast->getParentComponent() == nullptr)
        return false;

    toast.release(); // shown: it owns itself from now on
    return true;
}
} // namespace vantor
