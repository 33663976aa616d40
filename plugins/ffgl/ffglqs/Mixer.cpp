/*
 * Runs the quick-start mixer: one program blends input 0, the destination on unit 0, with input 1,
 * the source on unit 1. Each input gets its own maxUV, so textures with different hardware padding
 * still line up. The shader and quad exist between InitGL and DeInitGL, around the plugin's Init
 * and Clean.
 */
#include "Mixer.h"

#include "ffglex/FFGLScopedBindings.h"
#include "ffglex/FFGLTextureCoordinates.h"

namespace ffglqs
{
const char* const Mixer::vertexShader = R"(#version 410 core
layout (location = 0) in vec4 vPosition;
layout (location = 1) in vec2 vUV;
uniform vec2 maxUVDest;
uniform vec2 maxUVSrc;
out vec2 i_uv_dest;
out vec2 i_uv_src;
void main()
{
    gl_Position = vPosition;
    i_uv_dest = vUV * maxUVDest;
    i_uv_src = vUV * maxUVSrc;
}
)";

const char* const Mixer::fragmentHeader = R"(#version 410 core
uniform sampler2D textureDest;
uniform sampler2D textureSrc;
in vec2 i_uv_dest;
in vec2 i_uv_src;
out vec4 fragColor;
)";

Mixer::Mixer()
{
    SetMinInputs (2);
    SetMaxInputs (2);
    // Added first, so Opacity is parameter index 0 and is sent to the uniform named "Opacity".
    AddParam (Param::Create ("Opacity", 0.0f));
}

FFResult Mixer::InitGL (const FFGLViewportStruct* viewport)
{
    CFFGLPlugin::InitGL (viewport);
    // The vertex stage is always the fixed vertexShader; only the fragment body comes from the
    // plugin.
    if (! shader.Compile (vertexShader, fragmentHeader + fragmentBody) || ! quad.Initialise())
        return FF_FAIL;
    return Init();
}

FFResult Mixer::DeInitGL()
{
    Clean();
    shader.FreeGLResources();
    quad.Release();
    return FF_SUCCESS;
}

FFResult Mixer::Render (ProcessOpenGLStruct* inputs)
{
    // Both textures must be present; a host that sends a single input gets FF_FAIL and nothing is
    // drawn.
    if (inputs == nullptr || inputs->numInputTextures < 2 || inputs->inputTextures == nullptr
        || inputs->inputTextures[0] == nullptr || inputs->inputTextures[1] == nullptr)
        return FF_FAIL;

    const auto& destination = *inputs->inputTextures[0];
    const auto& source = *inputs->inputTextures[1];
    const auto maxUVDest = ffglex::FFGLTextureCoordinates::MaxUV (destination);
    const auto maxUVSrc = ffglex::FFGLTextureCoordinates::MaxUV (source);

    ffglex::ScopedShaderBinding shaderBinding (shader.GetGLID());
    shader.Set ("textureDest", 0);
    shader.Set ("textureSrc", 1);
    shader.Set ("maxUVDest", maxUVDest.u, maxUVDest.v);
    shader.Set ("maxUVSrc", maxUVSrc.u, maxUVSrc.v);
    SendParams (shader);

    // The source is bound to unit 1 first and unit 0 is made active last, so the destination lands
    // on unit 0 and unit 0 is the active unit during the draw.
    glActiveTexture (GL_TEXTURE1);
    glBindTexture (GL_TEXTURE_2D, source.Handle);
    glActiveTexture (GL_TEXTURE0);
    glBindTexture (GL_TEXTURE_2D, destination.Handle);
    quad.Draw();
    // Unbinds both units after the draw and makes unit 0 active again.
    glBindTexture (GL_TEXTURE_2D, 0);
    glActiveTexture (GL_TEXTURE1);
    glBindTexture (GL_TEXTURE_2D, 0);
    glActiveTexture (GL_TEXTURE0);
    return FF_SUCCESS;
}
} // namespace ffglqs
