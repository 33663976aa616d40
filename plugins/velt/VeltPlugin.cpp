/*
 * Registers a quick-start mixer with an "Invert" switch and one fragment shader that blends
 * destination, product and source by "Opacity".
 */
#include "VeltPlugin.h"

#include "ffglqs/PluginInstance.h"

namespace vantor
{
namespace
{
ffglqs::PluginInstance registration (VeltPlugin::createInstance,
                                     { "KQ33", "Velt", FF_MIXER, 2, 1, 1, 0, "", "" });

// Opacity 0 .. 0.5 fades the destination into the product, 0.5 .. 1 the product into the source:
// at 0.75, leftHalf = 1 and rightHalf = 0.5, an even mix of product and source.
const char* const fragmentShader = R"(
uniform bool Invert;
uniform float Opacity;

void main()
{
    vec4 src = texture (textureSrc, i_uv_src);
    vec4 dst = texture (textureDest, i_uv_dest);
    vec4 blend = Invert ? dst * (vec4 (1.0) - src) : dst * src;
    float leftHalf = min (1.0, Opacity * 2.0);
    float rightHalf = max (0.0, (Opacity - 0.5) * 2.0);
    fragColor = mix (mix (dst, blend, leftHalf), src, rightHalf);
}
)";
} // namespace

VeltPlugin::VeltPlugin()
{
    AddParam (ffglqs::ParamBool::Create ("Invert", false));
    SetFragmentShader (fragmentShader);
}

FFResult VeltPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<VeltPlugin> (instance);
}
} // namespace vantor
