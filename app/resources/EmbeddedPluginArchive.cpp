#include "EmbeddedPluginArchive.h"

// Laid out around the archive's bytes by the generated assembler source.
extern "C" const unsigned char vantor_plugin_archive_begin[];
extern "C" const unsigned char vantor_plugin_archive_end[];

namespace vantor
{
PluginArchive getEmbeddedPluginArchive()
{
    return { vantor_plugin_archive_begin,
             static_cast<std::size_t> (vantor_plugin_archive_end - vantor_plugin_archive_begin) };
}
} // namespace vantor
