#pragma once

#include "FFGL.h"

#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <vector>

/** An RGBA8 colour as stored in a texture. */
struct Rgba
{
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator== (const Rgba& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!= (const Rgba& other) const { return ! (*this == other); }
};

/** An input texture as a host hands it over: the picture (width × height) in the lower left
    corner of a larger allocation (hardware width × height). The unused part is filled with
    `padding`, a colour no test expects, so a plugin that ignores the used fraction shows it.
    Sampling is nearest, so output pixels are input texels exactly. */
class HostTexture
{
public:
    static constexpr Rgba padding { 255, 0, 255, 255 };

    /** Each used pixel from pixelAt (x, y), y counted from the bottom row. */
    HostTexture (unsigned int width, unsigned int height, unsigned int hardwareWidth, unsigned int hardwareHeight,
                 const std::function<Rgba (unsigned int x, unsigned int y)>& pixelAt);
    /** A uniform picture. */
    HostTexture (unsigned int width, unsigned int height, unsigned int hardwareWidth, unsigned int hardwareHeight, Rgba colour);
    ~HostTexture();

    HostTexture (const HostTexture&) = delete;
    HostTexture& operator= (const HostTexture&) = delete;

    /** The description plugMain receives. */
    FFGLTextureStruct* description() { return &texture; }
    GLuint name() const { return texture.Handle; }

private:
    FFGLTextureStruct texture {};
};
