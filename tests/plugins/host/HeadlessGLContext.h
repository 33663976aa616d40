#pragma once

#include <string>

/** An OpenGL 4.1 core context without a display, current on the calling thread: EGL on Mesa's
    surfaceless platform, or on Windows a WGL context on a hidden window (as a host's own GL
    thread would have). Rendering goes into framebuffer objects. One context serves a whole test
    program (make it once, from the thread that renders). */
class HeadlessGLContext
{
public:
    /** The process's context, created and made current on first use. Throws std::runtime_error
        when EGL or OpenGL 4.1 is not available. */
    static HeadlessGLContext& get();

    ~HeadlessGLContext();

    /** "OpenGL <version> (<renderer>)", for test logs. */
    std::string describe() const;

    HeadlessGLContext (const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator= (const HeadlessGLContext&) = delete;

private:
    HeadlessGLContext();

    void* window = nullptr;  // Windows: the hidden window whose device context the context uses
    void* display = nullptr; // EGL: the display; Windows: the window's device context
    void* context = nullptr;
};
