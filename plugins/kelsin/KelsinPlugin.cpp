/*
 * Registers the plugin with the host and, each frame, draws the strip mesh built from the slices
 * of the selected view. The constructor adds the parameters in ParamIndex order, so the visibility
 * calls can address them by number. InitGL compiles the three programs and creates the mesh and
 * screen quad, and DeInitGL releases them. ProcessOpenGL can first copy the input frame. It
 * rebuilds the mesh only when the data, the view or Width changed, then binds the band or dash
 * program and sets its uniforms. A compile-time flag picks the source build, which has a
 * thumbnail, or the effect build, which has "Show Original".
 */
#include "KelsinPlugin.h"

#include "CFFGLPluginInfo.h"
#include "StripMesh.h"
#include "ffglex/FFGLScopedBindings.h"
#include "ffglex/FFGLTextureCoordinates.h"
#include "ffglqs/PluginInstance.h"
#include "render/FrameInputs.h"
#include "render/HsvColour.h"

#if VANTOR_KELSIN_SOURCE_BUILD
 #include "KelsinThumbnail.h"
 #include "PngImage.h"
#endif

#include <cmath>
#include <iterator>

namespace vantor
{
namespace
{
const char* const description = "Read between the lines";
const char* const about = "Made by the Vantor team";

#if VANTOR_KELSIN_SOURCE_BUILD
// The arguments follow CFFGLPluginInfo's order: API version 2.3, plugin version 3.0, then the
// plugin type, description and about text.
CFFGLPluginInfo registration (KelsinPlugin::createInstance, "KQ15", "Kelsin", 2, 3, 3, 0, FF_SOURCE, description, about);

/** The thumbnail is decoded once, when the library loads, and handed to the description the host
    queries. A picture that does not decode leaves the plugin without a thumbnail. */
const bool thumbnailLoaded = []
{
    // Runs during static initialisation after registration above is built, because objects in one
    // translation unit are initialised in order of definition.
    const auto image = PngImage::decode (kelsinThumbnailPng, kelsinThumbnailPngSize);
    if (image)
        registration.SetThumbnail (image->width, image->height, image->toHostOrder());
    return image.has_value();
}();
#else
// The effect build's registration: same versions, its own id and FF_EFFECT.
CFFGLPluginInfo registration (KelsinPlugin::createInstance, "KQ30", "Kelsin", 2, 3, 3, 0, FF_EFFECT, description, about);
#endif

// Passes each vertex's slice values through. Odd is mod(stepIndex, 2) times OddEven, so with
// "Odd/Even" off it is 0 for every slice. With it on, a slice in mirror pair 3 gets 1 and one in
// pair 2 gets 0, and the fragment shader reverses x where Odd is not above 0.
const char* const outlineVertexShader = R"(#version 410 core
layout (location = 0) in vec2 vPosition;
layout (location = 1) in vec2 vUV;
layout (location = 2) in float vNormalizedPosX;
layout (location = 3) in float vOffset;
layout (location = 4) in float vRandomVal;
layout (location = 5) in float vStepIndex;
uniform float OddEven;
out vec2 UV;
out float RandomVal;
out float NormalizedPosX;
out float Offset;
out float Odd;
void main()
{
    gl_Position = vec4 (vPosition, 0.0, 1.0);
    UV = vUV;
    RandomVal = vRandomVal;
    NormalizedPosX = vNormalizedPosX;
    Offset = vOffset;
    Odd = mod (vStepIndex, 2.0) * OddEven;
}
)";

// The animated dashes. A dash of "Length" 0 has no ramp: smoothstep with equal edges is
// undefined, so it is dark.
const char* const outlineFragmentShader = R"(#version 410 core
uniform vec4 Color;
uniform float Length;
uniform float Phase;
uniform float Fan;
uniform float Random;
uniform int Count;
uniform float Flip;
uniform vec2 PixelSize;
in vec2 UV;
in float RandomVal;
in float NormalizedPosX;
in float Offset;
in float Odd;
out vec4 fragColor;
void main()
{
    float fade = abs (UV.y - 0.5) * 2.0;
    float x = UV.x - Offset;
    if (NormalizedPosX < 0.0)
        x = 1.0 - x;
    if (! (Odd > 0.0))
        x = 1.0 - x;
    if (! (Flip > 0.0))
        x = 1.0 - x;
    if (abs (NormalizedPosX) < 9.0 * PixelSize.x)
        x = 0.5 - abs (fract (x) - 0.5);
    float edge = fract (fract (x * float (Count)) - fract (Phase + Random * RandomVal + abs (NormalizedPosX) * Fan));
    float anim = Length > 0.0 ? smoothstep (1.0 - Length, 1.0, edge) : 0.0;
    fade = fade * (1.0 - anim);
    float line = max (anim - fade, 0.0);
    fragColor = line * Color;
}
)";

// The solid band, feathered towards the inner edge: the strips without the dashes' inputs, so a
// still outline costs no more than its triangles.
const char* const bandVertexShader = R"(#version 410 core
layout (location = 0) in vec2 vPosition;
layout (location = 1) in vec2 vUV;
out float Edge;
void main()
{
    gl_Position = vec4 (vPosition, 0.0, 1.0);
    Edge = vUV.y;
}
)";

// Edge is the strip's v, which is 1 on the outline and 0 on the inner edge. Fade 0 gives flat
// Color, and Fade 0.5 halves the whole vec4, alpha included, at the inner edge.
const char* const bandFragmentShader = R"(#version 410 core
uniform vec4 Color;
uniform float Fade;
in float Edge;
out vec4 fragColor;
void main()
{
    fragColor = Color * mix (1.0, Edge, Fade);
}
)";

// MaxUV scales the quad's 0..1 coordinates down to the part of the input texture that the frame
// fills.
const char* const copyVertexShader = R"(#version 410 core
layout (location = 0) in vec4 vPosition;
layout (location = 1) in vec2 vUV;
uniform vec2 MaxUV;
out vec2 UV;
void main()
{
    gl_Position = vPosition;
    UV = vUV * MaxUV;
}
)";

// Samples texture unit 0, the unit drawOriginal activates and binds the input to.
const char* const copyFragmentShader = R"(#version 410 core
uniform sampler2D InputTexture;
in vec2 UV;
out vec4 fragColor;
void main()
{
    fragColor = texture (InputTexture, UV);
}
)";
} // namespace

// Seeding from the millisecond counter gives separate instances different per-slice random values.
// One instance keeps the same values at every rebuild.
KelsinPlugin::KelsinPlugin()
    : randomSeed (juce::Time::getMillisecondCounter())
{
    // A source takes no input; the effect needs exactly one, which drawOriginal reads.
    SetMinInputs (isSource ? 0 : 1);
    SetMaxInputs (isSource ? 0 : 1);

    // Starts from OptionSource::views; onViewOptions below hands later lists to applyOptionList
    // for this parameter.
    view = ffglqs::ParamOption::Create ("View", makeOptionList (OptionSource::views), 0);
    width = ffglqs::ParamRange::Create ("Width", 10.0f, { 0.0f, 50.0f }, FF_TYPE_INTEGER);
    color = ffglqs::Param::Create ("Color", 0.0f, FF_TYPE_HUE);
    sat = ffglqs::Param::Create ("sat", 0.0f, FF_TYPE_SATURATION);
    brt = ffglqs::Param::Create ("brt", 1.0f, FF_TYPE_BRIGHTNESS);
    alpha = ffglqs::Param::Create ("alpha", 1.0f, FF_TYPE_ALPHA);
    feather = ffglqs::Param::Create ("Feather", 0.0f);
    animate = ffglqs::ParamBool::Create ("Animate", false);
    phase = ffglqs::Param::Create ("Phase", 0.0f);
    fan = ffglqs::Param::Create ("Fan", 0.0f);
    randomise = ffglqs::Param::Create ("Randomise", 0.0f);
    length = ffglqs::Param::Create ("Length", 1.0f);
    count = ffglqs::ParamRange::Create ("Count", 1.0f, { 1.0f, 10.0f }, FF_TYPE_INTEGER);
    oddEven = ffglqs::ParamBool::Create ("Odd/Even", false);
    flipDirection = ffglqs::ParamBool::Create ("Flip Direction", false);
    // AddParam order must match ParamIndex, with view as 0 and flipDirection as 14.
    // updateVisibility and the loop below use those numbers, so inserting a parameter here would
    // shift every index after it.
    for (const std::shared_ptr<ffglqs::Param>& param : std::initializer_list<std::shared_ptr<ffglqs::Param>> {
             view, width, color, sat, brt, alpha, feather, animate, phase, fan, randomise, length, count, oddEven, flipDirection })
        AddParam (param);
    // Show Original exists only in the effect build, as index 15. In the source build showOriginal
    // stays null, and ProcessOpenGL reads it only behind the isSource check.
    if constexpr (! isSource)
    {
        showOriginal = ffglqs::ParamBool::Create ("Show Original", false);
        AddParam (showOriginal);
    }

    // "Animate" starts off: the dash controls start hidden.
    for (unsigned int index = phaseParam; index <= flipParam; ++index)
        SetParamVisibility (index, false, false);

    onViewOptions = [this] (std::vector<std::string> names, std::vector<float> values,
                            std::vector<ffglqs::ParamOption::Option> options, float current)
    {
        applyOptionList (*this, viewParam, std::move (names), std::move (values), std::move (options), current);
    };
}

KelsinPlugin::~KelsinPlugin() = default;

FFResult KelsinPlugin::createInstance (CFFGLPlugin** instance)
{
    // Sets *instance to a new KelsinPlugin and returns FF_SUCCESS. A null instance returns
    // FF_FAIL; a throwing constructor sets *instance to null and returns FF_FAIL.
    return ffglqs::CreateInstance<KelsinPlugin> (instance);
}

FFResult KelsinPlugin::InitGL (const FFGLViewportStruct* viewport)
{
    if (viewport == nullptr)
        return FF_FAIL;

    // The && chain stops at the first step that fails, so the later resources are not created;
    // DeInitGL is then called on all of them.
    const bool ready = strips.initMesh() && outlineProgram.Compile (outlineVertexShader, outlineFragmentShader)
                       && bandProgram.Compile (bandVertexShader, bandFragmentShader)
                       && copyProgram.Compile (copyVertexShader, copyFragmentShader) && screenQuad.Initialise();
    if (! ready)
    {
        DeInitGL();
        return FF_FAIL;
    }
    // The viewport is kept only on success; rebuild and the PixelSize uniform read its size.
    currentViewport = *viewport;
    return FF_SUCCESS;
}

FFResult KelsinPlugin::DeInitGL()
{
    strips.release();
    outlineProgram.FreeGLResources();
    bandProgram.FreeGLResources();
    copyProgram.FreeGLResources();
    screenQuad.Release();
    // With indices cleared, ProcessOpenGL skips the draw until a rebuild fills them again.
    indices.clear();
    return FF_SUCCESS;
}

FFResult KelsinPlugin::Resize (const FFGLViewportStruct* viewport)
{
    // Hands the new and the stored viewport to the renderer with rebuild as the callback, and
    // returns its result.
    return strips.followViewport (viewport, currentViewport, [this] { rebuild(); });
}

void KelsinPlugin::rebuild()
{
    // StripMesh::build first empties both vectors, and leaves them empty for a zero-sized
    // viewport.
    const auto slices = getViewSlices (selectionAt (OptionSource::views, view->GetValue()));
    StripMesh::build (slices, width->GetValue(), randomSeed, static_cast<int> (currentViewport.width),
                      static_cast<int> (currentViewport.height), vertices, indices);
    // Sizes 2, 2, 1, 1, 1, 1 match vertex shader locations 0 to 5, eight floats per vertex.
    strips.upload (vertices, juce::Array<int> (StripMesh::attributeSizes, static_cast<int> (std::size (StripMesh::attributeSizes))), indices);
    // Remembering the built width lets ProcessOpenGL notice a Width change without rebuilding
    // every frame.
    lastWidth = width->GetValue();
}

FFResult KelsinPlugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    // The && keeps the source build from reading showOriginal, which it never creates; a value
    // above 0.5 counts as on.
    const bool original = ! isSource && showOriginal->GetValue() > 0.5f;
    // Without an input the frame fails instead of drawing outlines over nothing.
    if (original && ! drawOriginal (inputs))
        return FF_FAIL;

    {
        // The mesh stays bound for this block, so a rebuild uploads into it and the draw reads
        // from it.
        const VantorRenderer::MeshBinding binding (strips);
        if (update (0.0f, 0.0f, view->GetValue()) || width->GetValue() != lastWidth)
            rebuild();
        updateVisibility();
        // Animate on draws the dashes; off draws the solid band.
        auto& program = animate->GetValue() > 0.0f ? outlineProgram : bandProgram;
        const ffglex::ScopedShaderBinding programBinding (program.GetGLID());
        setOutlineUniforms (program);
        // No slices, or a zero-sized viewport, leave indices empty, and nothing is drawn.
        if (! indices.empty())
            glDrawElements (GL_TRIANGLES, static_cast<GLsizei> (indices.size()), GL_UNSIGNED_INT, nullptr);
    }

    if constexpr (! isSource)
    {
        // Resets the blend function and disables blending before the effect build hands back to
        // the host, whether or not drawOriginal enabled it.
        glBlendFunc (GL_ONE, GL_ZERO);
        glDisable (GL_BLEND);
    }
    return FF_SUCCESS;
}

bool KelsinPlugin::drawOriginal (const ProcessOpenGLStruct* inputs)
{
    if (! hasInputs (inputs, 1))
        return false;

    const auto& input = *inputs->inputTextures[0];
    // The texture can be larger than the frame it holds; MaxUV is the fraction in use.
    const auto maxUV = ffglex::FFGLTextureCoordinates::MaxUV (input);
    {
        const ffglex::ScopedShaderBinding program (copyProgram.GetGLID());
        const ffglex::ScopedSamplerActivation unit (0);
        const ffglex::Scoped2DTextureBinding texture (input.Handle);
        copyProgram.Set ("InputTexture", 0);
        copyProgram.Set ("MaxUV", maxUV.u, maxUV.v);
        screenQuad.Draw();
    }
    // The outlines drawn next land over the copied frame: their colour as is, the frame scaled by
    // one minus their alpha.
    glEnable (GL_BLEND);
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

void KelsinPlugin::updateVisibility()
{
    const bool animated = animate->GetValue() > 0.0f;
    // Feather shapes only the band, so it shows while Animate is off; the dash controls, phase to
    // flip, show while it is on. This runs every frame, so a change of Animate shows up at once.
    SetParamVisibility (featherParam, ! animated, true);
    for (unsigned int index = phaseParam; index <= flipParam; ++index)
        SetParamVisibility (index, animated, true);
}

void KelsinPlugin::setOutlineUniforms (ffglex::FFGLShader& program)
{
    const auto rgb = HsvColour::fromHsv (color->GetValue(), sat->GetValue(), brt->GetValue());
    program.Set ("Color", rgb.red, rgb.green, rgb.blue, alpha->GetValue());
    // Fade is declared only by the band shader, and Length to OddEven only by the dash shaders.
    program.Set ("Fade", feather->GetValue());
    program.Set ("Length", length->GetValue());
    program.Set ("Phase", phase->GetValue());
    program.Set ("Fan", fan->GetValue());
    program.Set ("Random", randomise->GetValue());
    // Count is rounded to the nearest integer: 3.6 becomes 4.
    program.Set ("Count", static_cast<int> (std::lround (count->GetValue())));
    program.Set ("Flip", flipDirection->GetValue());
    program.Set ("OddEven", oddEven->GetValue());
    // jmax with 1 keeps a zero-sized viewport from dividing by zero. At width 1920, PixelSize.x is
    // 1/1920. The fragment shader compares NormalizedPosX, a clip-space x spanning 2 across the
    // width, with 9 of these, so slices centred within 4.5 pixels of the middle get the symmetric
    // dash pattern.
    program.Set ("PixelSize", 1.0f / static_cast<float> (juce::jmax (1u, currentViewport.width)),
                        1.0f / static_cast<float> (juce::jmax (1u, currentViewport.height)));
}
} // namespace vantor
