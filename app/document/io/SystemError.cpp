#include "io/SystemError.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <cstring>
#endif

namespace vantor
{
juce::String SystemError::describeLast()
{
#if JUCE_WINDOWS
    const auto code = GetLastError();
    wchar_t text[512] = {};
    const auto length = FormatMessageW (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        0, text, static_cast<DWORD> (juce::numElementsInArray (text)), nullptr);
    const auto number = "Windows error " + juce::String (static_cast<juce::int64> (code));
    // The system's text ends with a line break, and some codes have no text at all.
    const auto words = juce::String (text, static_cast<size_t> (length)).trim();
    return words.isEmpty() ? number : words + " (" + number + ")";
#else
    return juce::String::fromUTF8 (std::strerror (errno));
#endif
}
} // namespace vantor
