/*
 * Builds and draws a full-screen quad from two triangles stored in one vertex buffer under one
 * vertex array. Initialise must run with a current context before Draw, and Release frees both
 * objects and zeroes their names.
 */
#include "FFGLScreenQuad.h"

#include "FFGLScopedBindings.h"

namespace ffglex
{
bool FFGLScreenQuad::Initialise()
{
    // Frees any earlier objects, so calling Initialise again does not leak them.
    Release();

    // x, y, z, w, u, v
    static const float vertices[] = {
        -1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f,
         1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f,
         1.0f,  1.0f, 0.0f, 1.0f, 1.0f, 1.0f,
        -1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f,
         1.0f,  1.0f, 0.0f, 1.0f, 1.0f, 1.0f,
        -1.0f,  1.0f, 0.0f, 1.0f, 0.0f, 1.0f,
    };

    glGenVertexArrays (1, &vertexArray);
    glGenBuffers (1, &vertexBuffer);
    // A name of 0 means generation failed; Release deletes only the non-zero names.
    if (vertexArray == 0 || vertexBuffer == 0)
    {
        Release();
        return false;
    }

    ScopedVAOBinding vaoBinding (vertexArray);
    ScopedVBOBinding vboBinding (vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, sizeof (vertices), vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray (0);
    // Each vertex is 6 floats (24 bytes). Attribute 0 reads x, y, z, w at offset 0, and attribute
    // 1 reads u, v at offset 16.
    glVertexAttribPointer (0, 4, GL_FLOAT, GL_FALSE, 6 * sizeof (float), nullptr);
    glEnableVertexAttribArray (1);
    glVertexAttribPointer (1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof (float), reinterpret_cast<const void*> (4 * sizeof (float)));
    return true;
}

void FFGLScreenQuad::Draw()
{
    if (! IsReady())
        return;
    ScopedVAOBinding vaoBinding (vertexArray);
    // Six vertices make two triangles that cover clip space from -1 to 1.
    glDrawArrays (GL_TRIANGLES, 0, 6);
}

void FFGLScreenQuad::Release()
{
    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);
    if (vertexArray != 0)
        glDeleteVertexArrays (1, &vertexArray);
    vertexBuffer = 0;
    vertexArray = 0;
}
} // namespace ffglex
