#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vantor
{
/** Replaces a file's content so that a crash or a failed write at any moment leaves either the
    old file whole or the new one whole, never a mixture or nothing: the content goes to a hidden
    temporary file beside the target, is flushed to disk, and then takes the target's place with
    one atomic rename. A write that fails leaves the target untouched and removes the temporary
    file. On Windows a target that another program has open cannot be replaced: the rename is
    tried again five times, 100 ms apart, before the write counts as failed. Safe to call from
    any thread for different targets. */
struct AtomicFileWriter
{
    /** Writes whatever `writeContent` puts into the stream (it returns false to abandon the
        write). True when the target now holds exactly that content. */
    static bool replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent);

    /** The target holds exactly these bytes afterwards (an empty file for zero bytes). */
    static bool replaceWithData (const juce::File& target, const void* data, size_t numBytes);

    /** The element in JUCE's default XML text format (UTF-8 declaration, CR LF line ends,
        attributes wrapped at 60 columns). */
    static bool replaceWithXml (const juce::File& target, const juce::XmlElement& xml);
};
} // namespace vantor
