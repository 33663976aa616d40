#pragma once

#include "Plugin.h"
#include "ffglex/FFGLScreenQuad.h"
#include "ffglex/FFGLShader.h"

namespace ffglqs
{
/** A quick-start mixer: two inputs, input 0 the destination and input 1 the source, mixed by one
    program over a full-viewport quad, with the "Opacity" parameter (standard, default 0) at
    index 0.

    The fragment shader a plugin gives is appended to fragmentHeader, which declares textureDest,
    textureSrc, their coordinates i_uv_dest and i_uv_src (already scaled by maxUVDest and
    maxUVSrc) and the output fragColor. Each frame the destination is bound on unit 0, the source
    on unit 1, and every parameter is sent to the uniform of its name. */
class Mixer : public Plugin
{
public:
    static const char* const vertexShader;
    static const char* const fragmentHeader;

    Mixer();

    FFResult InitGL (const FFGLViewportStruct* viewport) override;
    FFResult DeInitGL() override;
    FFResult Render (ProcessOpenGLStruct* inputs) override;

protected:
    void SetFragmentShader (std::string body) { fragmentBody = std::move (body); }

    ffglex::FFGLShader shader;
    ffglex::FFGLScreenQuad quad;

private:
    std::string fragmentBody;
};
} // namespace ffglqs
