#pragma once

#include <string>

/** An OpenGL 4.1 core context without a display: EGL on Mesa's surfaceless platform, current on
    the calling thread. Rendering goes into framebuffer objects. One context serves a whole test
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

    void* display = nullptr;
    void* context = nullptr;
};
