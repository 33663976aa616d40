/*
 * Creates and frees the GL pair behind one history frame: a texture with no initial contents is
 * attached as the colour target of a framebuffer, and the frame is handed out only once that
 * framebuffer reports complete.
 */
#include "HistoryFrame.h"

#include "ffglex/FFGLScopedBindings.h"

namespace vantor
{
std::optional<HistoryFrame> HistoryFrame::create (unsigned int width, unsigned int height)
{
    // No GL objects are made for a zero width or height.
    if (width == 0 || height == 0)
        return std::nullopt;

    HistoryFrame frame;
    frame.width = width;
    frame.height = height;
    glGenTextures (1, &frame.texture);
    {
        ffglex::Scoped2DTextureBinding binding (frame.texture);
        glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei> (width), static_cast<GLsizei> (height), 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glGenFramebuffers (1, &frame.framebuffer);
    GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
    {
        ffglex::ScopedFBOBinding binding (frame.framebuffer);
        glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture, 0);
        status = glCheckFramebufferStatus (GL_FRAMEBUFFER);
    }
    // Any failure frees whatever was made; release skips names that are still 0, so a half-built
    // frame is freed without touching unmade objects.
    if (frame.texture == 0 || frame.framebuffer == 0 || status != GL_FRAMEBUFFER_COMPLETE)
    {
        frame.release();
        return std::nullopt;
    }
    return frame;
}

void HistoryFrame::release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers (1, &framebuffer);
    if (texture != 0)
        glDeleteTextures (1, &texture);
    // Zeroing the names makes a second release do nothing.
    framebuffer = texture = 0;
}
} // namespace vantor
