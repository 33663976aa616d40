/*
 * Registers and runs an effect that paints each slice of the chosen view with colour sampled from
 * the input. rebuild builds the renderer's mesh under content class 2, widens every vertex with
 * its slice's four rect corners in viewport UV through SliceVertexPacker, and uploads six
 * two-float attributes. ProcessOpenGL rebuilds when update reports a change, clears the output and
 * draws with the sampling program. The vertex shader samples once per vertex into flat outputs;
 * the fragment shader keeps that sample or mixes the corner samples, optionally turning it grey.
 */
#include "SorvikPlugin.h"

#include "CFFGLPluginInfo.h"

#include <algorithm>
#include "ffglqs/PluginInstance.h"
#include "render/FrameInputs.h"
#include "render/SliceVertexPacker.h"

namespace vantor
{
namespace
{
// A namespace-scope object whose construction registers createInstance and the plugin's details
// with the host when the library loads.
CFFGLPluginInfo registration (SorvikPlugin::createInstance, "KQ22", "Sorvik", 2, 1, 3, 1, FF_EFFECT, "Sample pixels to slices",
                              "Made by the Vantor team");

// Class 2 maps each slice's upright rect onto the whole viewport, so content UV runs 0 to 1 across
// the rect, which the Blend gradient uses as its mixing weights.
constexpr int contentClassStretch = 2;

// A slice's samples are the same at every one of its pixels, so they are taken once per vertex;
// the fragment stage only mixes them.
const char* const samplingVertexShader = R"(#version 410 core
layout (location = 0) in vec2 vPosition;
layout (location = 1) in vec2 vUV;
layout (location = 2) in vec2 vCorners[4];
uniform sampler2D tex;
uniform vec2 MaxUV;
uniform int sampleMode;
out vec2 UV;
flat out vec4 Samples[4];
vec4 sampleAt (vec2 position)
{
    return textureLod (tex, position * MaxUV, 0.0);
}
void main()
{
    gl_Position = vec4 (vPosition, 0.0, 1.0);
    UV = vUV;
    vec2 centre = (vCorners[1] - vCorners[3]) / 2.0 + vCorners[3];
    if (sampleMode == 0)
    {
        Samples[0] = sampleAt (centre);
    }
    else
    {
        for (int i = 0; i < 4; ++i)
            Samples[i] = sampleAt (vCorners[i]);
        if (sampleMode != 2)
            Samples[0] = (Samples[0] + Samples[1] + sampleAt (centre) + Samples[2] + Samples[3]) / 5.0;
    }
}
)";

// The corners come in the rect's order, top left, top right, bottom right, bottom left, and the
// gradient coordinate UV is (0, 0) at the top-left corner and (1, 1) at the bottom right, so
// each corner of the slice shows the colour sampled under it.
const char* const samplingFragmentShader = R"(#version 410 core
uniform int sampleMode;
uniform int colorMode;
in vec2 UV;
flat in vec4 Samples[4];
out vec4 color;
void main()
{
    vec4 c = Samples[0];
    if (sampleMode == 2)
        c = mix (mix (Samples[0], Samples[3], UV.y), mix (Samples[1], Samples[2], UV.y), UV.x);
    if (colorMode == 1)
        c = vec4 ((c.r + c.g + c.b) / 3.0);
    color = c;
}
)";
} // namespace

SorvikPlugin::SorvikPlugin()
{
    addViewParam();
    // The option values 0, 1 and 2 become the sampleMode integer the shaders compare against.
    sampleMode = ffglqs::ParamOption::Create ("Sample Mode", { { "Center", 0.0f }, { "Average", 1.0f }, { "Blend", 2.0f } }, 0);
    colorMode = ffglqs::ParamOption::Create ("Color Mode", { { "Color", 0.0f }, { "Luminance", 1.0f } }, 0);
    // Parameters are added in ParamIndex order: "View" first, then sampleMode, then colorMode.
    AddParam (sampleMode);
    AddParam (colorMode);
}

SorvikPlugin::~SorvikPlugin() = default;

FFResult SorvikPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<SorvikPlugin> (instance);
}

bool SorvikPlugin::initRenderer()
{
    return init (samplingVertexShader, samplingFragmentShader);
}

std::array<juce::Point<float>, 4> SorvikPlugin::cornersOf (const SliceRecord& slice, int viewportWidth, int viewportHeight)
{
    const auto points = flatten (slice.rect);
    std::array<juce::Point<float>, 4> corners {};
    // With no points the loop never runs and every corner stays at the origin.
    for (size_t i = 0; i < corners.size() && ! points.empty(); ++i)
    {
        // Indices past the end repeat the last point: for a three-point outline, corners[3] equals
        // points[2].
        const auto& point = points[std::min (i, points.size() - 1)];
        // Example: point (960, 540) in a 1920x1080 viewport becomes (0.5, 0.5).
        corners[i] = { point.x / static_cast<float> (viewportWidth), point.y / static_cast<float> (viewportHeight) };
    }
    return corners;
}

void SorvikPlugin::rebuild()
{
    const auto slices = getViewSlices (selectedView());
    const int width = static_cast<int> (currentViewport.width), height = static_cast<int> (currentViewport.height);
    std::vector<float> meshVertices;
    // The mesh goes to a local first because the packer writes the widened result into the member
    // vertices.
    buildMesh (slices, contentClassStretch, width, height, meshVertices, indices);

    std::vector<std::vector<float>> cornerLists;
    cornerLists.reserve (static_cast<size_t> (slices.size()));
    for (const auto& slice : slices)
    {
        std::vector<float> list;
        // An empty viewport leaves the slice's corner list empty, so cornersOf never divides by
        // zero.
        if (width > 0 && height > 0)
            for (const auto& corner : cornersOf (slice, width, height))
                list.insert (list.end(), { corner.x, corner.y });
        cornerLists.push_back (std::move (list));
    }
    // When packing fails, the index list is emptied, so upload draws nothing.
    if (! SliceVertexPacker::pack (meshVertices, slices, cornerLists, vertices))
        indices.clear();
    // The stride is 12 floats: position, content UV, then the four corners, which fill locations 2
    // to 5 as the shader's vCorners[4] array.
    upload (vertices, { 2, 2, 2, 2, 2, 2 }, indices);
}

FFResult SorvikPlugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    if (! hasInputs (inputs, 1))
        return FF_FAIL;

    // The binding lasts the whole frame, covering rebuild's upload and the draw.
    const MeshBinding binding (*this);
    if (update (0.0f, 0.0f, view->GetValue()))
        rebuild();

    // The draw covers only the slices' pixels, so the rest of the output is cleared to transparent
    // black first.
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glClear (GL_COLOR_BUFFER_BIT);
    draw (*inputs->inputTextures[0], [this] (ffglex::FFGLShader& program)
    {
        // The option values are cast to the int uniforms the shaders compare.
        program.Set ("sampleMode", static_cast<int> (sampleMode->GetValue()));
        program.Set ("colorMode", static_cast<int> (colorMode->GetValue()));
    });
    return FF_SUCCESS;
}
} // namespace vantor
