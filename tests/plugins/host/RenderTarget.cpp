/*
 * Owns an RGBA8 texture and a framebuffer object that has it as colour attachment 0. The
 * constructor builds both and checks completeness, bind and clear make it the draw target, and
 * read and pixel copy its bytes back. Each call needs a current GL context, and the destructor
 * deletes both names.
 */
#include "RenderTarget.h"

#include <stdexcept>

RenderTarget::RenderTarget (unsigned int width, unsigned int height) : w (width), h (height)
{
    glGenTextures (1, &texture);
    glBindTexture (GL_TEXTURE_2D, texture);
    // A null data pointer allocates storage without contents, so the texture holds nothing defined
    // until it is cleared or drawn into.
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei> (w), static_cast<GLsizei> (h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, which this texture lacks, so it is set to
    // nearest; nearest also keeps sampled pixels unblended.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture (GL_TEXTURE_2D, 0);

    glGenFramebuffers (1, &fbo);
    glBindFramebuffer (GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const auto status = glCheckFramebufferStatus (GL_FRAMEBUFFER);
    // The default framebuffer is bound again before the status is acted on, so the binding is
    // restored whether or not the check passes.
    glBindFramebuffer (GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error ("render target incomplete");
}

RenderTarget::~RenderTarget()
{
    glDeleteFramebuffers (1, &fbo);
    glDeleteTextures (1, &texture);
}

void RenderTarget::bind()
{
    glBindFramebuffer (GL_FRAMEBUFFER, fbo);
    // glViewport is not framebuffer state, so it is set on every bind to this target's size.
    glViewport (0, 0, static_cast<GLsizei> (w), static_cast<GLsizei> (h));
}

void RenderTarget::clear (Rgba colour)
{
    bind();
    glClearColor (colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear (GL_COLOR_BUFFER_BIT);
    // The clear colour is reset to transparent black, so later glClear calls elsewhere are not
    // affected by this colour.
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
}

std::vector<Rgba> RenderTarget::read()
{
    // The product is taken in size_t so w × h cannot wrap in unsigned int.
    std::vector<Rgba> pixels (static_cast<size_t> (w) * h);
    glBindFramebuffer (GL_READ_FRAMEBUFFER, fbo);
    // Rows are read tightly packed, four bytes per pixel into the vector, which relies on Rgba
    // being four packed bytes in r, g, b, a order.
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, static_cast<GLsizei> (w), static_cast<GLsizei> (h), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgba RenderTarget::pixel (unsigned int x, unsigned int y)
{
    Rgba result;
    glBindFramebuffer (GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    // x and y count from the bottom-left corner, as everywhere in GL.
    glReadPixels (static_cast<GLint> (x), static_cast<GLint> (y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &result);
    return result;
}
