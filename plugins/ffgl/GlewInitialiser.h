#pragma once

/** Loads the OpenGL entry points through GLEW, once per plugin library.

    Debian's GLEW is built for GLX: under an EGL context glewInit reports that it found no GLX
    display although every core entry point loads. That report is accepted when the entry points
    the plugins use are all present. */
class GlewInitialiser
{
public:
    /** Initialises GLEW on the first successful call; needs a current OpenGL context. Returns
        whether the entry points are usable. */
    static bool ensureInitialised();

    /** Whether every entry point the plugins rely on is loaded. */
    static bool hasRequiredEntryPoints();
};
