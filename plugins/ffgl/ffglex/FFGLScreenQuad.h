#pragma once

#include <GL/glew.h>

namespace ffglex
{
/** A quad of six vertices covering the whole viewport: attribute 0 = position (vec4, clip
    space), attribute 1 = texture coordinate (vec2, 0 .. 1, origin bottom left). */
class FFGLScreenQuad
{
public:
    FFGLScreenQuad() = default;

    FFGLScreenQuad (const FFGLScreenQuad&) = delete;
    FFGLScreenQuad& operator= (const FFGLScreenQuad&) = delete;

    /** Creates the vertex array and buffer; false when GL could not make them. */
    bool Initialise();
    /** Draws the six vertices with whatever program is in use. */
    void Draw();
    void Release();

    bool IsReady() const { return vertexArray != 0 && vertexBuffer != 0; }

private:
    GLuint vertexArray = 0, vertexBuffer = 0;
};
} // namespace ffglex
