#pragma once

#include <GL/glew.h>

#include <optional>

namespace vantor
{
/** One past input frame: an RGBA8 texture of the input's size (linear, clamped to the edge)
    behind a framebuffer it is drawn into. Plain data: release frees the GL objects. */
struct HistoryFrame
{
    unsigned int width = 0, height = 0;
    GLuint framebuffer = 0, texture = 0;

    /** A new frame of this size, or nothing when GL refuses (the bindings are left as they were). */
    static std::optional<HistoryFrame> create (unsigned int width, unsigned int height);
    void release();
};
} // namespace vantor
