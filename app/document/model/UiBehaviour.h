#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vantor
{
/** Everything the show document may ask of the user interface. The document library builds
    without any GUI module; the desktop interface installs an implementation that shows real
    dialogs and file choosers, and tests install one that records and answers. Every default
    does nothing, so a headless model never blocks and never shows anything. */
class UiBehaviour
{
public:
    virtual ~UiBehaviour() = default;

    /** Shows a modal message with buttons (the first text is the right-most, default button).
        `onResult` receives the index of the pressed button in `buttons`. A message already on
        screen is not shown again and its `onResult` is never called. */
    virtual void showMessage (const juce::String& title, const juce::String& message,
                              const juce::StringArray& buttons, std::function<void (int)> onResult = {})
    {
        juce::ignoreUnused (title, message, buttons, onResult);
    }

    /** Closes the dialog showing this message, if it is still on screen; its `onResult` receives
        -1. Used when what the message asked for has happened by itself. */
    virtual void dismissMessage (const juce::String& message)
    {
        juce::ignoreUnused (message);
    }

    /** Shows the modal progress dialog, with a " Cancel" button, unless it is already shown.
        `onEnd` receives 0 when the user cancelled and 1 when the dialog was hidden. */
    virtual void showProgress (std::function<void (int)> onEnd)
    {
        juce::ignoreUnused (onEnd);
    }

    /** Shows a status text and a fraction from 0 to 1 in the progress dialog, if it is shown. */
    virtual void updateProgress (const juce::String& message, float progress)
    {
        juce::ignoreUnused (message, progress);
    }

    /** Removes the progress dialog, if it is shown. */
    virtual void hideProgress() {}

    /** Asks the application to quit the way a quit request from the system does. */
    virtual void requestQuit() {}

    /** Asks for an existing file to open. `onChosen` receives the file, or a default-constructed
        File when the user cancelled. */
    virtual void chooseFileToOpen (const juce::String& title, const juce::File& start,
                                   const juce::String& pattern, std::function<void (const juce::File&)> onChosen)
    {
        juce::ignoreUnused (title, start, pattern, onChosen);
    }

    /** Asks for a file name to save under, warning before an existing file is replaced.
        `onChosen` receives the file, or a default-constructed File when the user cancelled. */
    virtual void chooseFileToReplace (const juce::String& title, const juce::File& start,
                                      const juce::String& pattern, std::function<void (const juce::File&)> onChosen)
    {
        juce::ignoreUnused (title, start, pattern, onChosen);
    }

    /** Runs `onAgreed` once `target`, the file a chooser's answer `chosen` stands for after the
        program completed its name, may be replaced: at once when it is the chosen file itself
        (the chooser asked about that one) or does not exist, else only when the user agrees to
        replace it ("Replace") rather than "Cancel". */
    void whenReplacingIsAgreed (const juce::String& title, const juce::File& chosen, const juce::File& target,
                                std::function<void()> onAgreed)
    {
        if (target == chosen || ! target.exists())
        {
            onAgreed();
            return;
        }

        showMessage (title, "\"" + target.getFileName() + "\" already exists. Do you want to replace it?",
                     { "Replace", "Cancel" },
                     [onAgreed = std::move (onAgreed)] (int button)
                     {
                         if (button == 0)
                             onAgreed();
                     });
    }

    /** Asks for a folder. `onChosen` receives it, or a default-constructed File when the user
        cancelled. */
    virtual void chooseFolder (const juce::String& title, const juce::File& start,
                               std::function<void (const juce::File&)> onChosen)
    {
        juce::ignoreUnused (title, start, onChosen);
    }

    /** Announces an unlocked achievement in a toast on the program's active window. Returns false
        when it could not be shown (no window of the program is active); the achievement then
        stays locked and the next qualifying event tries again. */
    virtual bool showAchievementToast (const juce::String& title, const juce::String& description)
    {
        juce::ignoreUnused (title, description);
        return false;
    }
};
} // namespace vantor
