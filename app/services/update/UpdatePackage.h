#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Reading a downloaded update archive, which comes from outside: only the installer package
    "Vantor.msi" at the archive's root is taken from it. An archive with an entry that is a
    symbolic link, has an absolute path or a ".." part is refused as a whole, and the unpacked
    package may not exceed a size limit whatever the archive claims. */
struct UpdatePackage
{
    /** The installer package's name in the archive: the product word and ".msi". */
    static const juce::String installerName;

    /** The most the unpacked installer package may hold. */
    static constexpr juce::int64 maxInstallerBytes = 1024 * 1024 * 1024;

    /** Checks every entry of the archive. Fails when it has no entries or a refused entry;
        otherwise sets `installerIndex` to the installer package's entry, or -1 when it has none. */
    static juce::Result check (juce::ZipFile& archive, int& installerIndex);

    /** Writes the entry's content to `target`, which must not exist yet (it is created, never
        replaced). Fails, removing what was written, when the entry cannot be read or holds more
        than `maxBytes`. */
    static juce::Result extract (juce::ZipFile& archive, int index, const juce::File& target,
                                 juce::int64 maxBytes = maxInstallerBytes);

    /** Copies the entry's content to a stream, failing beyond `maxBytes`. */
    static juce::Result copyEntry (juce::ZipFile& archive, int index, juce::OutputStream& destination, juce::int64 maxBytes);
};
} // namespace vantor
