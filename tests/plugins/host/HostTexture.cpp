/*
 * Builds an RGBA8 texture whose lower-left width × height texels come from a callback and whose
 * other texels hold the padding colour. It fills the FFGL texture description with both sizes and
 * the texture name for plugMain. The texture is deleted with the object, so the GL context must
 * still be current then.
 */
#include "HostTexture.h"

HostTexture::HostTexture (unsigned int width, unsigned int height, unsigned int hardwareWidth, unsigned int hardwareHeight,
                          const std::function<Rgba (unsigned int, unsigned int)>& pixelAt)
{
    texture.Width = width;
    texture.Height = height;
    texture.HardwareWidth = hardwareWidth;
    texture.HardwareHeight = hardwareHeight;

    // Rows are laid out hardwareWidth apart. For 16×16 inside 32×32, all 1024 texels start as
    // padding and the 256 at y × 32 + x are replaced. GL takes the first row as the bottom one, so
    // y counts upwards.
    std::vector<Rgba> pixels (static_cast<size_t> (hardwareWidth) * hardwareHeight, padding);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            pixels[static_cast<size_t> (y) * hardwareWidth + x] = pixelAt (x, y);

    glGenTextures (1, &texture.Handle);
    glBindTexture (GL_TEXTURE_2D, texture.Handle);
    // Rows are uploaded tightly packed, with no padding between them.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei> (hardwareWidth), static_cast<GLsizei> (hardwareHeight), 0,
                  GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unbinds so the host's texture unit is left empty, as the state check expects.
    glBindTexture (GL_TEXTURE_2D, 0);
}

HostTexture::HostTexture (unsigned int width, unsigned int height, unsigned int hardwareWidth, unsigned int hardwareHeight, Rgba colour)
    : HostTexture (width, height, hardwareWidth, hardwareHeight, [colour] (unsigned int, unsigned int) { return colour; })
{
}

HostTexture::~HostTexture()
{
    glDeleteTextures (1, &texture.Handle);
}
