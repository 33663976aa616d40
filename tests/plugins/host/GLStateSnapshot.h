#pragma once

#include <GL/glew.h>

#include <string>

/** The parts of the OpenGL state a plugin must hand back as it found them: the host expects its
    context in default state after every call (no program, unit 0 active, nothing bound, blending
    off with factors one and zero) and its framebuffer still bound. */
struct GLStateSnapshot
{
    GLint program = 0, activeTexture = 0, vertexArray = 0, arrayBuffer = 0;
    GLint texture0 = 0, texture1 = 0, texture2 = 0;
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    GLboolean blend = GL_FALSE;
    GLint blendSrc = 0, blendDst = 0;

    static GLStateSnapshot capture();

    /** Empty when equal, else the differing fields. */
    std::string differencesFrom (const GLStateSnapshot& other) const;
};
