#pragma once

#include "HostTexture.h"

#include <GL/glew.h>

#include <vector>

/** The host's framebuffer: an RGBA8 texture of the viewport's size behind a framebuffer object.
    bind() makes it the draw target with the viewport set, as a host does before
    FF_PROCESS_OPENGL. */
class RenderTarget
{
public:
    RenderTarget (unsigned int width, unsigned int height);
    ~RenderTarget();

    RenderTarget (const RenderTarget&) = delete;
    RenderTarget& operator= (const RenderTarget&) = delete;

    void bind();
    void clear (Rgba colour);
    /** Reads every pixel back (finishing the frame first); row 0 is the bottom row. */
    std::vector<Rgba> read();
    Rgba pixel (unsigned int x, unsigned int y);

    GLuint framebuffer() const { return fbo; }
    unsigned int width() const { return w; }
    unsigned int height() const { return h; }
    /** The viewport a host passes to FF_INSTANTIATE_GL and FF_RESIZE. */
    FFGLViewportStruct viewport() const { return { 0, 0, w, h }; }

private:
    unsigned int w, h;
    GLuint fbo = 0, texture = 0;
};
