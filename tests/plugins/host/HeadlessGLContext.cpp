#include "HeadlessGLContext.h"

#include "GlewInitialiser.h"

#include <GL/glew.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stdexcept>

HeadlessGLContext& HeadlessGLContext::get()
{
    static HeadlessGLContext context;
    return context;
}

HeadlessGLContext::HeadlessGLContext()
{
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (eglGetProcAddress ("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        throw std::runtime_error ("EGL has no eglGetPlatformDisplayEXT");

    const auto eglDisplay = getPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (eglDisplay == EGL_NO_DISPLAY || eglInitialize (eglDisplay, &major, &minor) != EGL_TRUE)
        throw std::runtime_error ("no surfaceless EGL display");
    display = eglDisplay;

    if (eglBindAPI (EGL_OPENGL_API) != EGL_TRUE)
        throw std::runtime_error ("EGL cannot bind OpenGL");

    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 4,
        EGL_CONTEXT_MINOR_VERSION, 1,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE
    };
    const auto eglContext = eglCreateContext (eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (eglContext == EGL_NO_CONTEXT)
        throw std::runtime_error ("no OpenGL 4.1 core context");
    context = eglContext;

    if (eglMakeCurrent (eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext) != EGL_TRUE)
        throw std::runtime_error ("cannot make the context current");

    if (! GlewInitialiser::ensureInitialised())
        throw std::runtime_error ("OpenGL entry points missing");
}

HeadlessGLContext::~HeadlessGLContext()
{
    if (display != nullptr)
    {
        eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != nullptr)
            eglDestroyContext (display, context);
        eglTerminate (display);
    }
}

std::string HeadlessGLContext::describe() const
{
    const auto* version = reinterpret_cast<const char*> (glGetString (GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*> (glGetString (GL_RENDERER));
    return std::string ("OpenGL ") + (version != nullptr ? version : "?") + " (" + (renderer != nullptr ? renderer : "?") + ")";
}
