#pragma once

#include "installer/PluginArchive.h"

namespace vantor
{
/** The plugin libraries built with this program, as one zip archive in its read-only data. */
PluginArchive getEmbeddedPluginArchive();
} // namespace vantor
