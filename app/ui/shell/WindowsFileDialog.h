#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The system's file dialog on Windows, shown by the program itself instead of through JUCE's
    FileChooser, whose Windows side (JUCE 7.0.5) failed the program twice:
    - It reads the dialog's file even when the user cancelled. Wine keeps the name whose
      replacement the user refused at the dialog's own question, so a Save As answered "No"
      and then cancelled took that file all the same, and the next save replaced it.
    - It shows the dialog with no owner and keeps an invisible window of JUCE's in front of the
      program meanwhile. As the dialog closes, the system activates that window, and removing it
      holds the message thread up (two seconds under Wine without a window manager): keys typed
      then reach the main window late and without their modifiers, Ctrl+Q as "Q".
    Here the dialog belongs to the program's main window, which the system keeps from input
    while the dialog is open and activates again as it closes, and its file counts only when the
    user confirmed it. The dialog runs on a thread of its own all the same: run on the message
    thread, its loop may take the message that wakes JUCE's queue and drop it as the dialog
    ends (Wine does), after which no message or timer of the program's would run again. */
class WindowsFileDialog
{
public:
    /** `flags` are those of juce::FileBrowserComponent, as JUCE's chooser takes them: save or
        open mode, files or folders, and whether the dialog asks before an existing file is
        replaced. `start` is the folder to show, or a file in it whose name is proposed. */
    WindowsFileDialog (int flags, const juce::String& title, const juce::File& start, const juce::String& pattern);

    /** Opens the dialog on a thread of its own, owned by `owner`'s window when there is one,
        and returns at once; message thread only. `onClosed` hears on the message thread what the user chose: the
        file, or File() when the user cancelled (or the system could not show the dialog). */
    void open (juce::Component* owner, std::function<void (const juce::File&)> onClosed) const;

private:
    /** The dialog, shown on the calling thread until the user closes it. */
    juce::File showOnThisThread (void* ownerWindow) const;

    const int flags;
    const juce::String title;
    const juce::File start;
    const juce::String pattern;
};
} // namespace vantor
