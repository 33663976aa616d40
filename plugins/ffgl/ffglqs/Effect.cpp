/*
 * Runs the quick-start effect: it builds a program from the vertex source and fragmentHeader plus
 * the plugin's body, then draws input 0 through it each frame. InitGL makes the shader and quad
 * before it calls Init, and DeInitGL calls Clean before it releases them, so plugin code always
 * sees both alive.
 */
#include "Effect.h"

#include "ffglex/FFGLScopedBindings.h"
#include "ffglex/FFGLTextureCoordinates.h"

namespace ffglqs
{
const char* const Effect::vertexShader = R"(#version 410 core
layout (location = 0) in vec4 vPosition;
layout (location = 1) in vec2 vUV;
uniform vec2 maxUV;
out vec2 i_uv;
void main()
{
    gl_Position = vPosition;
    i_uv = vUV * maxUV;
}
)";

const char* const Effect::fragmentHeader = R"(#version 410 core
uniform sampler2D inputTexture;
in vec2 i_uv;
out vec4 fragColor;
)";

Effect::Effect()
{
    SetMinInputs (1);
    SetMaxInputs (1);
}

FFResult Effect::InitGL (const FFGLViewportStruct* viewport)
{
    // Sets up the GL base directly instead of through Plugin::InitGL, which would run Init before
    // the program and quad exist.
    CFFGLPlugin::InitGL (viewport);
    // When compilation fails, the quad is never created; InitGL returns FF_FAIL in either failure
    // case.
    if (! shader.Compile (vertexSource, fragmentHeader + fragmentBody) || ! quad.Initialise())
        return FF_FAIL;
    return Init();
}

FFResult Effect::DeInitGL()
{
    Clean();
    shader.FreeGLResources();
    quad.Release();
    return FF_SUCCESS;
}

FFResult Effect::Render (ProcessOpenGLStruct* inputs)
{
    if (inputs == nullptr || inputs->numInputTextures < 1 || inputs->inputTextures == nullptr
        || inputs->inputTextures[0] == nullptr)
        return FF_FAIL;

    const auto& input = *inputs->inputTextures[0];
    // For example, a 1280-wide picture in a 2048-wide texture gives u = 0.625, so sampling stops
    // at the picture's edge.
    const auto maxUV = ffglex::FFGLTextureCoordinates::MaxUV (input);

    ffglex::ScopedShaderBinding shaderBinding (shader.GetGLID());
    ffglex::ScopedSamplerActivation unit (0);
    ffglex::Scoped2DTextureBinding texture (input.Handle);
    // inputTexture is a sampler, so the int 0 goes through glUniform1i and selects unit 0, which
    // was bound just above.
    shader.Set ("inputTexture", 0);
    shader.Set ("maxUV", maxUV.u, maxUV.v);
    SendParams (shader);
    quad.Draw();
    return FF_SUCCESS;
}
} // namespace ffglqs
