/*
 * Compiles and links a vertex plus fragment program, writes GL error logs to stderr, and sets
 * uniforms by name. Compile builds each stage with compileStage, links them, then drops the stage
 * objects. lookUp asks GL once per name for a uniform's location and declared type, and caches the
 * answer, misses included, until FreeGLResources clears the cache along with the program. Every
 * Set overload goes through lookUp, so names the program lacks are skipped. The scalar setters
 * choose an int or a float call from the cached type.
 */
#include "FFGLShader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace ffglex
{
namespace
{
void reportError (const char* prefix, const std::string& log)
{
    std::fprintf (stderr, "%s%s\n", prefix, log.c_str());
}

/** The info log of a shader or program, read with the matching pair of GL getters. */
template <typename GetInteger, typename GetLog>
std::string infoLog (GLuint object, GetInteger getInteger, GetLog getLog)
{
    GLint length = 0;
    getInteger (object, GL_INFO_LOG_LENGTH, &length);
    // GL_INFO_LOG_LENGTH counts the terminating null. The buffer gets at least one byte, so an
    // empty log (length 0) still gives a valid empty string.
    std::vector<char> text (static_cast<size_t> (std::max (length, 1)), '\0');
    getLog (object, length, nullptr, text.data());
    return text.data();
}

// Returns the shader name, or 0 when compilation fails; in that case the log is reported and the
// shader deleted first, and callers test for 0.
GLuint compileStage (GLenum stage, const std::string& source, const char* errorPrefix)
{
    const GLuint shader = glCreateShader (stage);
    const char* text = source.c_str();
    glShaderSource (shader, 1, &text, nullptr);
    glCompileShader (shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv (shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
    {
        reportError (errorPrefix, infoLog (shader, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader (shader);
        return 0;
    }
    return shader;
}

/** A float as an int uniform: truncated, NaN as 0, saturated at the int range. */
GLint toInteger (float value)
{
    if (std::isnan (value))
        return 0;
    return static_cast<GLint> (std::clamp (value, -2147483520.0f, 2147483520.0f));
}

bool isIntegerType (GLenum type)
{
    switch (type)
    {
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_1D:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_3D:
        case GL_SAMPLER_2D_RECT:
        case GL_SAMPLER_CUBE:
        case GL_UNSIGNED_INT:
            return true;
        default:
            return false;
    }
}
} // namespace

FFGLShader::~FFGLShader()
{
    // GL objects are freed in DeInitGL, with the host's context current; a shader destroyed
    // without that only forgets its name.
}

bool FFGLShader::Compile (const std::string& vertexSource, const std::string& fragmentSource)
{
    // Any earlier program and its cached locations are dropped first, so a failed Compile leaves
    // the shader not ready instead of keeping the old program.
    FreeGLResources();

    const GLuint vertex = compileStage (GL_VERTEX_SHADER, vertexSource, "Vertex Shader error: ");
    // The fragment stage is compiled only after the vertex stage succeeds, so a vertex error
    // reports a single log.
    const GLuint fragment = vertex != 0 ? compileStage (GL_FRAGMENT_SHADER, fragmentSource, "Fragment Shader error: ") : 0;
    if (vertex == 0 || fragment == 0)
    {
        if (vertex != 0)
            glDeleteShader (vertex);
        return false;
    }

    program = glCreateProgram();
    glAttachShader (program, vertex);
    glAttachShader (program, fragment);
    glLinkProgram (program);
    // The program keeps what it linked; the stage objects are no longer needed.
    glDetachShader (program, vertex);
    glDetachShader (program, fragment);
    glDeleteShader (vertex);
    glDeleteShader (fragment);

    GLint linked = GL_FALSE;
    glGetProgramiv (program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        reportError ("Shader link error: ", infoLog (program, glGetProgramiv, glGetProgramInfoLog));
        // Deletes the unlinked program and sets it to 0, so IsReady reports false.
        FreeGLResources();
        return false;
    }
    return true;
}

void FFGLShader::FreeGLResources()
{
    if (program != 0)
        glDeleteProgram (program);
    program = 0;
    uniforms.clear();
}

// Misses are cached too (location -1), so a name the program lacks costs one GL query instead of
// one per frame. The type starts as GL_FLOAT and changes only when an active uniform's reported
// name equals the requested name exactly.
const FFGLShader::Uniform* FFGLShader::lookUp (const char* name)
{
    if (program == 0 || name == nullptr)
        return nullptr;

    auto found = uniforms.find (name);
    if (found == uniforms.end())
    {
        Uniform uniform { glGetUniformLocation (program, name), GL_FLOAT };
        if (uniform.location >= 0)
        {
            GLint count = 0;
            glGetProgramiv (program, GL_ACTIVE_UNIFORMS, &count);
            for (GLint i = 0; i < count; ++i)
            {
                // A name longer than this buffer comes back truncated and matches nothing, so its
                // type stays GL_FLOAT.
                char activeName[256];
                GLint size = 0;
                GLenum type = 0;
                glGetActiveUniform (program, static_cast<GLuint> (i), sizeof (activeName), nullptr, &size, &type, activeName);
                if (std::string (activeName) == name)
                {
                    uniform.type = type;
                    break;
                }
            }
        }
        found = uniforms.emplace (name, uniform).first;
    }
    // Only entries with a real location are handed out; callers treat null as "skip this name".
    return found->second.location >= 0 ? &found->second : nullptr;
}

GLint FFGLShader::FindUniform (const char* name)
{
    const auto* uniform = lookUp (name);
    return uniform != nullptr ? uniform->location : -1;
}

void FFGLShader::Set (const char* name, float value)
{
    if (const auto* uniform = lookUp (name))
    {
        if (isIntegerType (uniform->type))
            glUniform1i (uniform->location, toInteger (value));
        else
            glUniform1f (uniform->location, value);
    }
}

// The reverse case: an int sent to a float uniform is converted, so 3 arrives as 3.0.
void FFGLShader::Set (const char* name, int value)
{
    if (const auto* uniform = lookUp (name))
    {
        if (isIntegerType (uniform->type))
            glUniform1i (uniform->location, value);
        else
            glUniform1f (uniform->location, static_cast<float> (value));
    }
}

// The vector setters do no type check, so the uniform must be a vec2 here and a vec4 below.
void FFGLShader::Set (const char* name, float x, float y)
{
    if (const auto* uniform = lookUp (name))
        glUniform2f (uniform->location, x, y);
}

void FFGLShader::Set (const char* name, float x, float y, float z, float w)
{
    if (const auto* uniform = lookUp (name))
        glUniform4f (uniform->location, x, y, z, w);
}
} // namespace ffglex
