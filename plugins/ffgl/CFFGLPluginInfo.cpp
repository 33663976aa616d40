/*
 * Holds the plugin's description and serves it through a library-wide pointer. The first instance
 * constructed becomes the registered one, and its destructor clears the pointer only while it is
 * still registered. The fixed fields are filled by copyFixedField. The texts are kept as owned
 * strings that the extended info points into. An optional thumbnail is stored after a size check
 * and copied out on request.
 */
#include "CFFGLPluginInfo.h"

#include <algorithm>
#include <cstring>

namespace
{
// Null until a description is constructed; GetRegistered returns it.
const CFFGLPluginInfo* registeredInfo = nullptr;

/** Copies text into a fixed field the host reads with an explicit length: zero-padded, and
    not terminated when the text fills the field. */
template <size_t size>
void copyFixedField (char (&field)[size], const char* text)
{
    std::memset (field, 0, size);
    if (text != nullptr)
        std::memcpy (field, text, std::min (size, std::strlen (text)));
}
} // namespace

// The description and about texts are copied into members, so the pointers stored in extendedInfo
// stay valid for the object's lifetime. Copying is deleted, so they never point into another
// object. Null texts become empty.
CFFGLPluginInfo::CFFGLPluginInfo (FPCREATEINSTANCEGL createInstance,
                                  const char* uniqueId,
                                  const char* name,
                                  unsigned int apiMajorVersion,
                                  unsigned int apiMinorVersion,
                                  unsigned int pluginMajorVersion,
                                  unsigned int pluginMinorVersion,
                                  unsigned int pluginType,
                                  const char* description,
                                  const char* about,
                                  unsigned int extendedDataSize,
                                  const void* extendedDataBlock)
    : factory (createInstance),
      descriptionText (description != nullptr ? description : ""),
      aboutText (about != nullptr ? about : "")
{
    info.APIMajorVersion = apiMajorVersion;
    info.APIMinorVersion = apiMinorVersion;
    copyFixedField (info.PluginUniqueID, uniqueId);
    copyFixedField (info.PluginName, name);
    info.PluginType = pluginType;

    extendedInfo.PluginMajorVersion = pluginMajorVersion;
    extendedInfo.PluginMinorVersion = pluginMinorVersion;
    extendedInfo.Description = descriptionText.c_str();
    extendedInfo.About = aboutText.c_str();
    extendedInfo.FreeFrameExtendedDataSize = extendedDataSize;
    // The host struct holds a non-const pointer, hence the cast; the block itself is not copied.
    extendedInfo.FreeFrameExtendedDataBlock = const_cast<void*> (extendedDataBlock);

    // A library describes one plugin; the first description registered is the one served.
    if (registeredInfo == nullptr)
        registeredInfo = this;
}

CFFGLPluginInfo::~CFFGLPluginInfo()
{
    // Only the registered instance clears the pointer, so destroying a later description leaves
    // the first one served.
    if (registeredInfo == this)
        registeredInfo = nullptr;
}

void CFFGLPluginInfo::SetThumbnail (unsigned int width, unsigned int height, std::vector<unsigned char> pixels)
{
    // Four bytes per pixel, computed in size_t, so 64 × 64 needs 16384 bytes. Any other length is
    // ignored, and the previous thumbnail stays.
    if (pixels.size() != static_cast<size_t> (width) * height * 4)
        return;
    thumbnailWidth = width;
    thumbnailHeight = height;
    thumbnailPixels = std::move (pixels);
}

FFResult CFFGLPluginInfo::GetThumbnail (GetThumbnailStruct& query) const
{
    if (thumbnailPixels.empty())
        return FF_FAIL;

    query.width = thumbnailWidth;
    query.height = thumbnailHeight;
    // A null buffer is the first phase, which asks only for the size; the pixels are copied when a
    // buffer is passed.
    if (query.rgbaPixelBuffer != nullptr)
        std::memcpy (query.rgbaPixelBuffer, thumbnailPixels.data(), thumbnailPixels.size());
    return FF_SUCCESS;
}

const CFFGLPluginInfo* CFFGLPluginInfo::GetRegistered()
{
    return registeredInfo;
}
