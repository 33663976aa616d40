/*
 * Loads the OpenGL entry points through GLEW once per library, under a mutex, and reports whether
 * they can be used. A failed attempt is not remembered, so the next caller tries again.
 * hasRequiredEntryPoints checks that every GL function the plugins call now has an address, which
 * is what decides success when glewInit's own result is ambiguous.
 */
#include "GlewInitialiser.h"

#include <GL/glew.h>

#include <mutex>

bool GlewInitialiser::hasRequiredEntryPoints()
{
    // GLEW exposes each function as a pointer variable that stays null until loading finds it, so
    // this array reads their current addresses.
    const void* entryPoints[] = {
        reinterpret_cast<const void*> (glCreateShader),
        reinterpret_cast<const void*> (glShaderSource),
        reinterpret_cast<const void*> (glCompileShader),
        reinterpret_cast<const void*> (glGetShaderiv),
        reinterpret_cast<const void*> (glGetShaderInfoLog),
        reinterpret_cast<const void*> (glDeleteShader),
        reinterpret_cast<const void*> (glCreateProgram),
        reinterpret_cast<const void*> (glAttachShader),
        reinterpret_cast<const void*> (glLinkProgram),
        reinterpret_cast<const void*> (glGetProgramiv),
        reinterpret_cast<const void*> (glGetProgramInfoLog),
        reinterpret_cast<const void*> (glUseProgram),
        reinterpret_cast<const void*> (glDeleteProgram),
        reinterpret_cast<const void*> (glGetUniformLocation),
        reinterpret_cast<const void*> (glGetActiveUniform),
        reinterpret_cast<const void*> (glUniform1i),
        reinterpret_cast<const void*> (glUniform1f),
        reinterpret_cast<const void*> (glUniform2f),
        reinterpret_cast<const void*> (glUniform4f),
        reinterpret_cast<const void*> (glGenVertexArrays),
        reinterpret_cast<const void*> (glBindVertexArray),
        reinterpret_cast<const void*> (glDeleteVertexArrays),
        reinterpret_cast<const void*> (glGenBuffers),
        reinterpret_cast<const void*> (glBindBuffer),
        reinterpret_cast<const void*> (glBufferData),
        reinterpret_cast<const void*> (glDeleteBuffers),
        reinterpret_cast<const void*> (glVertexAttribPointer),
        reinterpret_cast<const void*> (glEnableVertexAttribArray),
        reinterpret_cast<const void*> (glActiveTexture),
        reinterpret_cast<const void*> (glGenFramebuffers),
        reinterpret_cast<const void*> (glBindFramebuffer),
        reinterpret_cast<const void*> (glFramebufferTexture2D),
        reinterpret_cast<const void*> (glCheckFramebufferStatus),
        reinterpret_cast<const void*> (glDeleteFramebuffers),
        reinterpret_cast<const void*> (glBlendFuncSeparate),
    };

    for (const auto* entryPoint : entryPoints)
        if (entryPoint == nullptr)
            return false;
    return true;
}

bool GlewInitialiser::ensureInitialised()
{
    // Function-local statics are initialised thread-safely; the mutex then serialises instances
    // created at the same time.
    static std::mutex mutex;
    static bool initialised = false;

    const std::lock_guard<std::mutex> lock (mutex);
    if (! initialised)
    {
        // Core profiles list no extensions the old way; without this GLEW skips the entry
        // points of everything past OpenGL 1.1.
        glewExperimental = GL_TRUE;
        // glewInit needs a current context, so this runs only from instantiation.
        const auto result = glewInit();
        // GLEW_ERROR_NO_GLX_DISPLAY counts as success only when every required entry point loaded.
        // Otherwise initialised stays false.
        initialised = (result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY) && hasRequiredEntryPoints();
        // glewInit may leave a GL_INVAL_ENUM behind from its extension query; the host must
        // not find it.
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
    }
    return initialised;
}
