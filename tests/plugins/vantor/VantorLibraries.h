#pragma once

#include "PluginStage.h"

namespace vantor
{
/** The library of each build of the Vantor plugin. */
inline const char* libraryPath (PluginStage::Build build)
{
    return build == PluginStage::Build::mixer ? VANTOR_PLUGIN_FXVANTORBLEND : VANTOR_PLUGIN_FXVANTOR;
}
} // namespace vantor
