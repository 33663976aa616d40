/*
 * Redirects where the per-user Documents and application-data folders resolve for this object's
 * lifetime. On Windows it rewrites the current user's shell-folder registry values; elsewhere it
 * points HOME at the folder. Each constructor chooses the home and then calls takeHome, which
 * saves what it replaces. The destructor puts the saved values back, and deletes the folder only
 * when ownsHome is set.
 */
#include "TemporaryHome.h"

#include <cstdlib>

#if JUCE_WINDOWS
 #include <windows.h>

namespace
{
const wchar_t* const userShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

/** The shell folders a test redirects, with where they go under the temporary home. */
const std::pair<const wchar_t*, const char*> redirectedFolders[] = {
    { L"Personal", "Documents" },
    { L"AppData", "AppData\\Roaming" },
};

/** Reads a value with its type (the defaults are expandable strings, "%USERPROFILE%\\..."), so
    that it can be put back exactly; an empty block when there is none. */
juce::MemoryBlock readValue (const wchar_t* name, DWORD& type)
{
    // The first call passes no buffer, so size receives the byte count needed. RRF_NOEXPAND keeps
    // "%USERPROFILE%" unexpanded, so the saved bytes are exactly what gets restored.
    DWORD size = 0;
    if (RegGetValueW (HKEY_CURRENT_USER, userShellFolders, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    juce::MemoryBlock data (size);
    if (RegGetValueW (HKEY_CURRENT_USER, userShellFolders, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.getData(), &size) != ERROR_SUCCESS)
        return {};
    // The block is cut to the byte count that the second call reports.
    data.setSize (size);
    return data;
}

void writeValue (const wchar_t* name, DWORD type, const void* data, size_t size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW (HKEY_CURRENT_USER, userShellFolders, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW (key, name, 0, type, static_cast<const BYTE*> (data), static_cast<DWORD> (size));
    RegCloseKey (key);
}

void deleteValue (const wchar_t* name)
{
    RegDeleteKeyValueW (HKEY_CURRENT_USER, userShellFolders, name);
}
} // namespace

TemporaryHome::TemporaryHome()
{
    home = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getNonexistentChildFile (juce::String (juce::CharPointer_UTF8 ("vantor-Zo\xc3\xab-home")), {}, false);
    takeHome();
}

void TemporaryHome::takeHome()
{
    for (const auto& [name, folder] : redirectedFolders)
    {
        const auto target = home.getChildFile (folder);
        target.createDirectory();

        SavedFolder saved;
        saved.data = readValue (name, saved.type);
        // Entries are saved in redirectedFolders order, and the destructor relies on that order to
        // pair each one with its value name.
        previousFolders.push_back (std::move (saved));

        const auto path = target.getFullPathName();
        // The size is in bytes and counts the terminating null, so a path of 10 characters takes
        // 22 bytes.
        writeValue (name, REG_SZ, path.toWideCharPointer(), (path.length() + 1) * sizeof (wchar_t));
    }
}

TemporaryHome::~TemporaryHome()
{
    for (size_t i = 0; i < previousFolders.size(); ++i)
    {
        const auto* name = redirectedFolders[i].first;
        const auto& saved = previousFolders[i];
        // An empty block means no value could be read before, so the redirected value is deleted
        // rather than written back.
        if (saved.data.isEmpty())
            deleteValue (name);
        else
            writeValue (name, saved.type, saved.data.getData(), saved.data.getSize());
    }
    // A home passed to the explicit constructor is left on disk.
    if (ownsHome)
        home.deleteRecursively();
}
#else
TemporaryHome::TemporaryHome()
{
    // createTempFile only yields an unused name; takeHome creates it as a directory.
    home = juce::File::createTempFile ("vantor-home");
    takeHome();
}

void TemporaryHome::takeHome()
{
    // Remembering whether HOME was set at all lets the destructor unset it instead of setting it
    // to an empty string.
    if (const char* current = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = current;
    }
    home.createDirectory();
    home.getChildFile ("Documents").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    // Without it, an inherited XDG_CONFIG_HOME would keep configuration lookups outside the
    // temporary home.
    unsetenv ("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    if (hadHome)
        setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        unsetenv ("HOME");
    if (ownsHome)
        home.deleteRecursively();
}
#endif

TemporaryHome::TemporaryHome (const juce::File& existingHome)
    : home (existingHome),
      ownsHome (false)
{
    takeHome();
}

juce::File TemporaryHome::getDocuments() const
{
    // This asks JUCE rather than joining a path under home, so it returns the folder as the
    // platform resolves it after redirection.
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
