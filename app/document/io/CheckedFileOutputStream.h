#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace vantor
{
/** Writes a new file and tells whether every byte reached the disk. juce::FileOutputStream
    takes a write that the system cut short inside its last buffer for a whole one (a full disk
    then leaves a truncated file that looks written); this stream hands each buffer to the
    system until every byte is taken or the system says why not, and close() syncs the file to
    disk and checks that, its length and the closing too.

    The first failure sticks: later writes are refused and getStatus and close give it, in the
    system's words. The stream only appends (setPosition refuses), which is what lets close
    compare the file's length with what was written. Writes go through a fixed buffer, so memory
    stays small whatever the file's size. */
class CheckedFileOutputStream : public juce::OutputStream
{
public:
    /** Who may read a file that the stream creates, where files have permissions (POSIX):
        `usual` gives 0644 less the umask; `ownerOnly` gives 0600, for content that is to take
        over a file whose permissions it gets only once it is whole, and must not be more open
        until then. A Windows file takes its folder's access rules either way. */
    enum class Readers
    {
        usual,
        ownerOnly
    };

    /** What may be at the file's place when the stream opens it. */
    enum class Opening
    {
        /** Nothing, or a file (which is emptied and keeps its permissions). */
        createOrEmpty,
        /** Nothing at all: anything there, a link included (never followed), fails the opening,
            so that the file written is surely one this stream made. */
        createNewOnly
    };

    /** Creates the file, or with createOrEmpty empties it when there is one. */
    explicit CheckedFileOutputStream (const juce::File& file, Readers readers = Readers::usual,
                                      Opening opening = Opening::createOrEmpty);

    /** Closes the file if close() was not called, without checking anything: a write that is
        abandoned needs no verdict. */
    ~CheckedFileOutputStream() override;

    /** Ok while nothing has failed; otherwise the first failure. */
    const juce::Result& getStatus() const { return status; }

    /** Whether the file could not be made because something already had its name
        (createNewOnly): another name may do. */
    bool foundTheNameTaken() const noexcept { return nameTaken; }

   #if ! JUCE_WINDOWS
    /** The open file's descriptor, -1 when there is none (not opened, or closed): what must reach
        this very file, and nothing that may have taken its name since, goes through it. */
    int getDescriptor() const noexcept;
   #endif

    /** Writes out what is buffered, syncs the file to disk and closes it. Ok only when the file
        now holds every byte written, on disk; otherwise the first failure. Later calls return
        the same verdict. */
    juce::Result close();

    /** Hands the buffered bytes to the system (without syncing them to disk). */
    void flush() override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64) override { return false; }
    bool write (const void* data, size_t numBytes) override;

private:
    bool writeOut (const char* data, size_t numBytes);
    bool writeBuffer();
    bool syncAndCheckLength();
    bool fail (const juce::Result& failure);

    static constexpr size_t bufferSize = 65536;
    static constexpr std::intptr_t noHandle = -1;

    std::intptr_t handle = noHandle;
    juce::HeapBlock<char> buffer { bufferSize };
    size_t buffered = 0;
    juce::int64 position = 0;
    juce::Result status = juce::Result::ok();
    bool nameTaken = false;
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckedFileOutputStream)
};
} // namespace vantor
