#include "shell/WindowsFileDialog.h"

#if JUCE_WINDOWS
 #include "shell/ComPointer.h"

 #include <shobjidl.h>
 #include <memory>
 #include <thread>

namespace vantor
{
namespace
{
    struct TaskMemoryFree
    {
        void operator() (wchar_t* text) const { CoTaskMemFree (text); }
    };

    bool hasFlag (int flags, int flag) { return (flags & flag) != 0; }

    /** COM for the dialog's thread, single-threaded as the shell's dialogs want it. */
    struct ApartmentOfThisThread
    {
        ApartmentOfThisThread() : initialised (SUCCEEDED (CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED))) {}
        ~ApartmentOfThisThread()
        {
            if (initialised)
                CoUninitialize();
        }

        const bool initialised;
    };

    ComPointer<IFileDialog> createDialog (bool save)
    {
        IFileDialog* dialog = nullptr;
        if (FAILED (CoCreateInstance (save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                      __uuidof (IFileDialog), reinterpret_cast<void**> (&dialog))))
            return nullptr;
        return ComPointer<IFileDialog> (dialog);
    }

    ComPointer<IShellItem> findItem (const juce::File& file)
    {
        IShellItem* item = nullptr;
        if (FAILED (SHCreateItemFromParsingName (file.getFullPathName().toWideCharPointer(), nullptr,
                                                 __uuidof (IShellItem), reinterpret_cast<void**> (&item))))
            return nullptr;
        return ComPointer<IShellItem> (item);
    }

    juce::File getPath (IShellItem& item)
    {
        wchar_t* path = nullptr;
        if (FAILED (item.GetDisplayName (SIGDN_FILESYSPATH, &path)))
            return {};
        const std::unique_ptr<wchar_t, TaskMemoryFree> pathOwner (path);
        return juce::File (juce::String (path));
    }

    /** The options of the dialog's kind with the caller's wishes applied: files of the file
        system only, folders when only folders are wanted, and the question before a file is
        replaced exactly when asked for (a save dialog asks by default). */
    FILEOPENDIALOGOPTIONS adjustOptions (FILEOPENDIALOGOPTIONS options, int flags)
    {
        const auto set = [&options] (FILEOPENDIALOGOPTIONS option, bool on)
        {
            options = on ? (options | option) : (options & ~option);
        };
        set (FOS_FORCEFILESYSTEM, true);
        set (FOS_PICKFOLDERS, hasFlag (flags, juce::FileBrowserComponent::canSelectDirectories)
                                  && ! hasFlag (flags, juce::FileBrowserComponent::canSelectFiles));
        set (FOS_OVERWRITEPROMPT, hasFlag (flags, juce::FileBrowserComponent::warnAboutOverwriting));
        return options;
    }

    /** Lists only the files of the pattern ("*.xml"), and gives a typed name without an
        extension the pattern's one, as JUCE's chooser did. */
    void applyPattern (IFileDialog& dialog, const juce::String& pattern)
    {
        if (pattern.isEmpty() || pattern == "*")
            return;

        const COMDLG_FILTERSPEC types[] { { pattern.toWideCharPointer(), pattern.toWideCharPointer() } };
        dialog.SetFileTypes (1, types);
        if (const auto extension = pattern.fromLastOccurrenceOf ("*.", false, false);
            extension.isNotEmpty() && ! extension.containsAnyOf ("*?;"))
            dialog.SetDefaultExtension (extension.toWideCharPointer());
    }

    /** Opens the dialog in the start folder, proposing the start file's name when a file was
        given. */
    void applyStart (IFileDialog& dialog, const juce::File& start)
    {
        const auto folder = start.isDirectory() ? start : start.getParentDirectory();
        if (const auto item = findItem (folder))
            dialog.SetFolder (item.get());
        if (! start.isDirectory() && start.getFileName().isNotEmpty())
            dialog.SetFileName (start.getFileName().toWideCharPointer());
    }
}

WindowsFileDialog::WindowsFileDialog (int flagsToUse, const juce::String& titleToUse, const juce::File& startToUse,
                                      const juce::String& patternToUse)
    : flags (flagsToUse), title (titleToUse), start (startToUse), pattern (patternToUse)
{
}

void WindowsFileDialog::open (juce::Component* owner, std::function<void (const juce::File&)> onClosed) const
{
    const auto ownerWindow = owner != nullptr ? owner->getWindowHandle() : nullptr;
    // Never waited for: the thread owns copies of all it needs, and a program that ends while
    // the dialog is open ends it with the process. The answer goes back whole to the message
    // thread, where whatever it holds is let go.
    std::thread ([dialog = *this, ownerWindow, onClosed = std::move (onClosed)]() mutable
    {
        const auto chosen = dialog.showOnThisThread (ownerWindow);
        juce::MessageManager::callAsync ([onClosed = std::move (onClosed), chosen]
        {
            if (onClosed)
                onClosed (chosen);
        });
    }).detach();
}

juce::File WindowsFileDialog::showOnThisThread (void* ownerWindow) const
{
    const ApartmentOfThisThread apartment;
    const auto dialog = createDialog (hasFlag (flags, juce::FileBrowserComponent::saveMode));
    if (dialog == nullptr)
        return {};

    FILEOPENDIALOGOPTIONS defaults = 0;
    if (FAILED (dialog->GetOptions (&defaults)))
        return {};
    const auto options = adjustOptions (defaults, flags);
    if (FAILED (dialog->SetOptions (options)))
        return {};
    dialog->SetTitle (title.toWideCharPointer());
    if ((options & FOS_PICKFOLDERS) == 0)
        applyPattern (*dialog, pattern);
    applyStart (*dialog, start);

    // Only a dialog the user confirmed has a file: whatever it holds after a cancel (Wine keeps
    // a name whose replacement the user refused) is no answer.
    if (dialog->Show (static_cast<HWND> (ownerWindow)) != S_OK)
        return {};

    IShellItem* result = nullptr;
    if (FAILED (dialog->GetResult (&result)))
        return {};
    const ComPointer<IShellItem> resultOwner (result);
    return getPath (*result);
}
} // namespace vantor
#endif
