#pragma once

// Scoped GL bindings: each binds on construction and restores the host's default state (the
// name 0, texture unit 0) on destruction, so a plugin hands the context back as it found it.

#include <GL/glew.h>

namespace ffglex
{
class ScopedShaderBinding
{
public:
    explicit ScopedShaderBinding (GLuint program) { glUseProgram (program); }
    ~ScopedShaderBinding() { glUseProgram (0); }
    ScopedShaderBinding (const ScopedShaderBinding&) = delete;
    ScopedShaderBinding& operator= (const ScopedShaderBinding&) = delete;
};

/** Makes a texture unit active; unit 0 is active again afterwards. */
class ScopedSamplerActivation
{
public:
    explicit ScopedSamplerActivation (GLuint unit) { glActiveTexture (GL_TEXTURE0 + unit); }
    ~ScopedSamplerActivation() { glActiveTexture (GL_TEXTURE0); }
    ScopedSamplerActivation (const ScopedSamplerActivation&) = delete;
    ScopedSamplerActivation& operator= (const ScopedSamplerActivation&) = delete;
};

/** Binds a 2D texture on the active unit. */
class Scoped2DTextureBinding
{
public:
    explicit Scoped2DTextureBinding (GLuint texture) { glBindTexture (GL_TEXTURE_2D, texture); }
    ~Scoped2DTextureBinding() { glBindTexture (GL_TEXTURE_2D, 0); }
    Scoped2DTextureBinding (const Scoped2DTextureBinding&) = delete;
    Scoped2DTextureBinding& operator= (const Scoped2DTextureBinding&) = delete;
};

class ScopedVAOBinding
{
public:
    explicit ScopedVAOBinding (GLuint vertexArray) { glBindVertexArray (vertexArray); }
    ~ScopedVAOBinding() { glBindVertexArray (0); }
    ScopedVAOBinding (const ScopedVAOBinding&) = delete;
    ScopedVAOBinding& operator= (const ScopedVAOBinding&) = delete;
};

class ScopedVBOBinding
{
public:
    explicit ScopedVBOBinding (GLuint buffer) { glBindBuffer (GL_ARRAY_BUFFER, buffer); }
    ~ScopedVBOBinding() { glBindBuffer (GL_ARRAY_BUFFER, 0); }
    ScopedVBOBinding (const ScopedVBOBinding&) = delete;
    ScopedVBOBinding& operator= (const ScopedVBOBinding&) = delete;
};

/** Binds an index buffer; the element binding belongs to the vertex array that is bound. */
class ScopedIBOBinding
{
public:
    explicit ScopedIBOBinding (GLuint buffer) { glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffer); }
    ~ScopedIBOBinding() { glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0); }
    ScopedIBOBinding (const ScopedIBOBinding&) = delete;
    ScopedIBOBinding& operator= (const ScopedIBOBinding&) = delete;
};

/** Binds a framebuffer for drawing and reading and restores the bindings that were current
    (the host's framebuffer, which need not be 0). */
class ScopedFBOBinding
{
public:
    explicit ScopedFBOBinding (GLuint framebuffer)
    {
        glGetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
        glGetIntegerv (GL_READ_FRAMEBUFFER_BINDING, &previousRead);
        glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    }
    ~ScopedFBOBinding()
    {
        glBindFramebuffer (GL_DRAW_FRAMEBUFFER, static_cast<GLuint> (previousDraw));
        glBindFramebuffer (GL_READ_FRAMEBUFFER, static_cast<GLuint> (previousRead));
    }
    ScopedFBOBinding (const ScopedFBOBinding&) = delete;
    ScopedFBOBinding& operator= (const ScopedFBOBinding&) = delete;

private:
    GLint previousDraw = 0, previousRead = 0;
};
} // namespace ffglex
