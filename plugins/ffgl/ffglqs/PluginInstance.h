#pragma once

#include "CFFGLPlugin.h"
#include "CFFGLPluginInfo.h"

#include <new>
#include <string>

namespace ffglqs
{
/** The quick-start form of a plugin's description. */
struct PluginInfo
{
    std::string id;           // four characters
    std::string name;         // at most 16 characters
    FFUInt32 type = FF_EFFECT;
    unsigned int apiMajorVersion = 2, apiMinorVersion = 1;
    unsigned int pluginMajorVersion = 1, pluginMinorVersion = 0;
    std::string description;
    std::string about;
};

/** A factory body for plugins: creates a T, or reports failure when construction fails. */
template <typename T>
FFResult CreateInstance (CFFGLPlugin** instance)
{
    if (instance == nullptr)
        return FF_FAIL;
    try
    {
        *instance = new T();
        return FF_SUCCESS;
    }
    catch (...)
    {
        *instance = nullptr;
        return FF_FAIL;
    }
}

/** Registers a plugin through the quick-start form; a plugin library holds one as a static:
        static ffglqs::PluginInstance plugin (MyPlugin::createInstance, { "KQ99", "Mine", FF_MIXER });
*/
class PluginInstance
{
public:
    PluginInstance (FPCREATEINSTANCEGL factory, const PluginInfo& description)
        : info (factory, description.id.c_str(), description.name.c_str(),
                description.apiMajorVersion, description.apiMinorVersion,
                description.pluginMajorVersion, description.pluginMinorVersion,
                description.type, description.description.c_str(), description.about.c_str())
    {
    }

    const CFFGLPluginInfo& GetInfo() const { return info; }

private:
    CFFGLPluginInfo info;
};
} // namespace ffglqs
