/*
 * Records the GL bindings a plugin call may disturb and reports which of them changed between two
 * records. A host wrapper captures before and after each frame and compares the pair. Capturing
 * leaves the active texture unit as it found it.
 */
#include "GLStateSnapshot.h"

namespace
{
// Selects the unit before reading its binding, so it changes the active texture unit and callers
// must restore it.
GLint boundTexture (GLenum unit)
{
    GLint texture = 0;
    glActiveTexture (unit);
    glGetIntegerv (GL_TEXTURE_BINDING_2D, &texture);
    return texture;
}
} // namespace

GLStateSnapshot GLStateSnapshot::capture()
{
    GLStateSnapshot state;
    glGetIntegerv (GL_CURRENT_PROGRAM, &state.program);
    // Read before any unit is switched, since boundTexture changes the active unit and the capture
    // restores this value at the end.
    glGetIntegerv (GL_ACTIVE_TEXTURE, &state.activeTexture);
    glGetIntegerv (GL_VERTEX_ARRAY_BINDING, &state.vertexArray);
    glGetIntegerv (GL_ARRAY_BUFFER_BINDING, &state.arrayBuffer);
    state.texture1 = boundTexture (GL_TEXTURE1);
    state.texture2 = boundTexture (GL_TEXTURE2);
    state.texture0 = boundTexture (GL_TEXTURE0);
    glActiveTexture (static_cast<GLenum> (state.activeTexture));
    glGetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &state.drawFramebuffer);
    glGetIntegerv (GL_READ_FRAMEBUFFER_BINDING, &state.readFramebuffer);
    state.blend = glIsEnabled (GL_BLEND);
    glGetIntegerv (GL_BLEND_SRC_RGB, &state.blendSrc);
    glGetIntegerv (GL_BLEND_DST_RGB, &state.blendDst);
    return state;
}

std::string GLStateSnapshot::differencesFrom (const GLStateSnapshot& other) const
{
    std::string text;
    const auto compare = [&text] (const char* name, GLint a, GLint b)
    {
        // Called on the later snapshot with the earlier one, so a program that went from 0 to 5
        // reads "program 0 -> 5; ".
        if (a != b)
            text += std::string (name) + " " + std::to_string (b) + " -> " + std::to_string (a) + "; ";
    };
    compare ("program", program, other.program);
    compare ("active texture", activeTexture, other.activeTexture);
    compare ("vertex array", vertexArray, other.vertexArray);
    compare ("array buffer", arrayBuffer, other.arrayBuffer);
    compare ("texture unit 0", texture0, other.texture0);
    compare ("texture unit 1", texture1, other.texture1);
    compare ("texture unit 2", texture2, other.texture2);
    compare ("draw framebuffer", drawFramebuffer, other.drawFramebuffer);
    compare ("read framebuffer", readFramebuffer, other.readFramebuffer);
    compare ("blend", blend, other.blend);
    compare ("blend source", blendSrc, other.blendSrc);
    compare ("blend destination", blendDst, other.blendDst);
    return text;
}
