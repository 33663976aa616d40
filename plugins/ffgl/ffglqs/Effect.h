#pragma once

#include "Plugin.h"
#include "ffglex/FFGLScreenQuad.h"
#include "ffglex/FFGLShader.h"

namespace ffglqs
{
/** A quick-start effect: one input drawn through one program over a full-viewport quad.

    The fragment shader a plugin gives is appended to fragmentHeader, which declares the input
    (sampler2D inputTexture), its coordinate i_uv (already scaled by the input's used fraction)
    and the output fragColor. Each frame the input is bound on unit 0, "inputTexture" and "maxUV"
    are set and every parameter is sent to the uniform of its name. */
class Effect : public Plugin
{
public:
    static const char* const vertexShader;
    static const char* const fragmentHeader;

    Effect();

    FFResult InitGL (const FFGLViewportStruct* viewport) override;
    FFResult DeInitGL() override;
    FFResult Render (ProcessOpenGLStruct* inputs) override;

protected:
    /** The fragment shader's body, appended to fragmentHeader. */
    void SetFragmentShader (std::string body) { fragmentBody = std::move (body); }
    /** Replaces the whole vertex shader (attribute 0 vec4 position, 1 vec2 coordinate). */
    void SetVertexShader (std::string source) { vertexSource = std::move (source); }

    ffglex::FFGLShader shader;
    ffglex::FFGLScreenQuad quad;

private:
    std::string vertexSource { vertexShader };
    std::string fragmentBody;
};
} // namespace ffglqs
