#pragma once

#include <GL/glew.h>

#include <string>
#include <unordered_map>

namespace ffglex
{
/** A linked vertex + fragment program. Compile errors are written to the debugger output
    (stderr here) as "Vertex Shader error: " / "Fragment Shader error: " and make Compile fail.

    Uniforms are set by name; a name the program does not use (or that the compiler optimised
    away) is ignored, so plugins may send every parameter without knowing which the shader reads.
    The setter picks glUniform1i or glUniform1f from the uniform's declared type, so an int or
    bool uniform receives an integer. */
class FFGLShader
{
public:
    FFGLShader() = default;
    ~FFGLShader();

    FFGLShader (const FFGLShader&) = delete;
    FFGLShader& operator= (const FFGLShader&) = delete;

    /** Compiles and links; on failure every GL object made is deleted and false returned. */
    bool Compile (const std::string& vertexSource, const std::string& fragmentSource);
    /** Deletes the program; safe to call when nothing was compiled. */
    void FreeGLResources();

    bool IsReady() const { return program != 0; }
    GLuint GetGLID() const { return program; }

    /** Uniform setters; the program must be in use. */
    void Set (const char* name, float value);
    void Set (const char* name, int value);
    void Set (const char* name, float x, float y);
    void Set (const char* name, float x, float y, float z, float w);

    GLint FindUniform (const char* name);

private:
    struct Uniform
    {
        GLint location;
        GLenum type;
    };

    const Uniform* lookUp (const char* name);

    GLuint program = 0;
    std::unordered_map<std::string, Uniform> uniforms;
};
} // namespace ffglex
