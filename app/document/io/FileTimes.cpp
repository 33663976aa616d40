#include "io/FileTimes.h"

#include <sys/stat.h>

namespace vantor
{
juce::int64 FileTimes::getModificationTimeMs (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;
    return static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}
} // namespace vantor
