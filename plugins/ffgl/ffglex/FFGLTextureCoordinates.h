#pragma once

#include "FFGL.h"

namespace ffglex
{
/** The used fraction of a host texture: (width / hardware width, height / hardware height).
    The host allocates textures larger than the picture they hold; sampling at 1 would read the
    unused part. A texture that reports no hardware size is taken as fully used. */
struct FFGLTextureCoordinates
{
    float u = 1.0f;
    float v = 1.0f;

    static FFGLTextureCoordinates MaxUV (const FFGLTextureStruct& texture)
    {
        FFGLTextureCoordinates result;
        if (texture.HardwareWidth > 0)
            result.u = static_cast<float> (texture.Width) / static_cast<float> (texture.HardwareWidth);
        if (texture.HardwareHeight > 0)
            result.v = static_cast<float> (texture.Height) / static_cast<float> (texture.HardwareHeight);
        return result;
    }
};
} // namespace ffglex
