#pragma once

#include "FFGL.h"

#include <string>
#include <vector>

class CFFGLPlugin;

/** Creates a plugin instance; returns FF_SUCCESS and the new instance, or FF_FAIL. */
typedef FFResult (*FPCREATEINSTANCEGL) (CFFGLPlugin** instance);

/** The description of the plugin a library holds: its factory, identity, type and texts.

    Each plugin library has exactly one, as a static object; constructing it registers it as the
    library's plugin, which plugMain then serves. */
class CFFGLPluginInfo
{
public:
    CFFGLPluginInfo (FPCREATEINSTANCEGL createInstance,
                     const char* uniqueId,
                     const char* name,
                     unsigned int apiMajorVersion,
                     unsigned int apiMinorVersion,
                     unsigned int pluginMajorVersion,
                     unsigned int pluginMinorVersion,
                     unsigned int pluginType,
                     const char* description,
                     const char* about,
                     unsigned int extendedDataSize = 0,
                     const void* extendedDataBlock = nullptr);
    ~CFFGLPluginInfo();

    CFFGLPluginInfo (const CFFGLPluginInfo&) = delete;
    CFFGLPluginInfo& operator= (const CFFGLPluginInfo&) = delete;

    const PluginInfoStruct* GetPluginInfo() const { return &info; }
    const PluginExtendedInfoStruct* GetPluginExtendedInfo() const { return &extendedInfo; }
    FPCREATEINSTANCEGL GetFactoryMethod() const { return factory; }

    /** A thumbnail the host may show: width × height pixels of four bytes each, in the byte order
        the host expects (A, B, G, R in memory). */
    void SetThumbnail (unsigned int width, unsigned int height, std::vector<unsigned char> pixels);

    /** Answers the host's two-phase thumbnail query: the size always, the pixels when the host
        passes a buffer. Fails when there is no thumbnail. */
    FFResult GetThumbnail (GetThumbnailStruct& query) const;

    /** The library's registered plugin, or nullptr when none was registered. */
    static const CFFGLPluginInfo* GetRegistered();

private:
    FPCREATEINSTANCEGL factory;
    PluginInfoStruct info {};
    PluginExtendedInfoStruct extendedInfo {};
    std::string descriptionText, aboutText;
    unsigned int thumbnailWidth = 0, thumbnailHeight = 0;
    std::vector<unsigned char> thumbnailPixels;
};
