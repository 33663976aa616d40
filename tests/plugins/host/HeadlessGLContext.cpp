/*
 * Creates one OpenGL 4.1 core context for the process and makes it current on the thread that
 * first asks for it, with no visible surface. On Windows it goes through WGL on a hidden window;
 * elsewhere it uses EGL's surfaceless platform. Each path throws std::runtime_error at the first
 * step that fails. Once the context is current, the GL entry points are loaded through GLEW.
 * describe reports the strings of whatever context is current.
 */
#include "HeadlessGLContext.h"

#include "GlewInitialiser.h"

#include <GL/glew.h>

#ifdef _WIN32
 #include <GL/wglew.h>
#else
 #include <EGL/egl.h>
 #include <EGL/eglext.h>
#endif

#include <stdexcept>

HeadlessGLContext& HeadlessGLContext::get()
{
    // A function-local static, built on the first call and destroyed at exit. If the constructor
    // throws, the next call tries again.
    static HeadlessGLContext context;
    return context;
}

#ifdef _WIN32
namespace
{
const wchar_t* const windowClassName = L"VantorHeadlessGL";

void registerWindowClass()
{
    WNDCLASSW windowClass {};
    // CS_OWNDC gives each window of the class a private device context that keeps its pixel format
    // for the window's life.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    windowClass.lpszClassName = windowClassName;
    // Registering again while the class already exists is accepted, so a repeated registration
    // does not fail here.
    if (RegisterClassW (&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error ("cannot register the GL window class");
}

void choosePixelFormat (HDC deviceContext)
{
    PIXELFORMATDESCRIPTOR format {};
    format.nSize = sizeof (format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cAlphaBits = 8;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    // ChoosePixelFormat returns the closest match, not necessarily an exact one, and a window's
    // pixel format can be set only once.
    const auto index = ChoosePixelFormat (deviceContext, &format);
    if (index == 0 || ! SetPixelFormat (deviceContext, index, &format))
        throw std::runtime_error ("no OpenGL pixel format");
}
} // namespace

HeadlessGLContext::HeadlessGLContext()
{
    registerWindowClass();
    // A 16×16 window that is never shown; it only provides a device context.
    const auto hiddenWindow = CreateWindowExW (0, windowClassName, L"Vantor GL", WS_OVERLAPPEDWINDOW,
                                               0, 0, 16, 16, nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);
    if (hiddenWindow == nullptr)
        throw std::runtime_error ("cannot create the GL window");
    window = hiddenWindow;

    const auto deviceContext = GetDC (hiddenWindow);
    display = deviceContext;
    choosePixelFormat (deviceContext);

    // wglCreateContextAttribsARB is found only through a context that is already current.
    const auto legacyContext = wglCreateContext (deviceContext);
    if (legacyContext == nullptr || ! wglMakeCurrent (deviceContext, legacyContext))
        throw std::runtime_error ("no OpenGL context");
    // Null when the driver lacks the extension. In that case no core context is created below and
    // construction throws.
    const auto createContextAttribs = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC> (
        reinterpret_cast<void*> (wglGetProcAddress ("wglCreateContextAttribsARB")));

    const int attributes[] = {
        WGL_CONTEXT_MAJOR_VERSION_ARB, 4,
        WGL_CONTEXT_MINOR_VERSION_ARB, 1,
        WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
        0
    };
    // Asks for 4.1 core with no shared context; the attribute list ends with 0.
    const auto coreContext = createContextAttribs != nullptr ? createContextAttribs (deviceContext, nullptr, attributes) : nullptr;
    // The legacy context is released and deleted before the core one becomes current.
    wglMakeCurrent (nullptr, nullptr);
    wglDeleteContext (legacyContext);
    if (coreContext == nullptr)
        throw std::runtime_error ("no OpenGL 4.1 core context");
    context = coreContext;

    if (! wglMakeCurrent (deviceContext, coreContext))
        throw std::runtime_error ("cannot make the context current");

    if (! GlewInitialiser::ensureInitialised())
        throw std::runtime_error ("OpenGL entry points missing");
}

HeadlessGLContext::~HeadlessGLContext()
{
    // Releases the context from the thread before deleting it.
    wglMakeCurrent (nullptr, nullptr);
    if (context != nullptr)
        wglDeleteContext (static_cast<HGLRC> (context));
    if (window != nullptr)
    {
        ReleaseDC (static_cast<HWND> (window), static_cast<HDC> (display));
        DestroyWindow (static_cast<HWND> (window));
    }
}
#else
HeadlessGLContext::HeadlessGLContext()
{
    // The surfaceless platform is reached only through this extension entry point, looked up at
    // run time.
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (eglGetProcAddress ("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        throw std::runtime_error ("EGL has no eglGetPlatformDisplayEXT");

    const auto eglDisplay = getPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (eglDisplay == EGL_NO_DISPLAY || eglInitialize (eglDisplay, &major, &minor) != EGL_TRUE)
        throw std::runtime_error ("no surfaceless EGL display");
    display = eglDisplay;

    // The API must be bound first, because eglCreateContext builds a context for the currently
    // bound API.
    if (eglBindAPI (EGL_OPENGL_API) != EGL_TRUE)
        throw std::runtime_error ("EGL cannot bind OpenGL");

    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 4,
        EGL_CONTEXT_MINOR_VERSION, 1,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE
    };
    // EGL_NO_CONFIG_KHR creates the context without a framebuffer configuration, as the
    // EGL_KHR_no_config_context extension allows.
    const auto eglContext = eglCreateContext (eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (eglContext == EGL_NO_CONTEXT)
        throw std::runtime_error ("no OpenGL 4.1 core context");
    context = eglContext;

    // Made current with no draw or read surface, so all rendering must go into framebuffer
    // objects.
    if (eglMakeCurrent (eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext) != EGL_TRUE)
        throw std::runtime_error ("cannot make the context current");

    if (! GlewInitialiser::ensureInitialised())
        throw std::runtime_error ("OpenGL entry points missing");
}

HeadlessGLContext::~HeadlessGLContext()
{
    if (display != nullptr)
    {
        // Detaches the context before destroying it and terminating the display.
        eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != nullptr)
            eglDestroyContext (display, context);
        eglTerminate (display);
    }
}
#endif

std::string HeadlessGLContext::describe() const
{
    // glGetString returns null without a current context, so each string falls back to "?".
    const auto* version = reinterpret_cast<const char*> (glGetString (GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*> (glGetString (GL_RENDERER));
    return std::string ("OpenGL ") + (version != nullptr ? version : "?") + " (" + (renderer != nullptr ? renderer : "?") + ")";
}
