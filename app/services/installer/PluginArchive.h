#pragma once

#include <cstddef>

namespace vantor
{
/** A zip archive of plugin libraries read in place: the bytes are not owned and must outlive
    every reader (the program's embedded archive lives as long as the program). An empty archive
    has no entries. */
struct PluginArchive
{
    const void* data = nullptr;
    std::size_t size = 0;
};
} // namespace vantor
