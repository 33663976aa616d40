/*
 * Renders each slice of the selected view as a grid of tiles, each either flashing in a hashed,
 * time-driven colour or showing the input sampled at the tile's centre, with a grid line between
 * tiles. The constructor registers parameters in the order of ParamIndex. ProcessOpenGL advances
 * the pattern clock, shows or hides the pattern parameters, rebuilds the mesh when the view data
 * or the whole tile size changes, then draws through the inherited renderer, with setUniforms
 * feeding the shader. rebuild widens the renderer's mesh with a per-slice tile vector that the
 * vertex shader reads as its third attribute.
 */
#include "FaskoPlugin.h"

#include "CFFGLPluginInfo.h"
#include "ffglqs/PluginInstance.h"
#include "render/FrameInputs.h"
#include "render/HsvColour.h"
#include "render/SliceVertexPacker.h"

#include <cmath>

namespace vantor
{
namespace
{
// This static object registers the plugin's description when the library loads: API 2.1, plugin
// version 3.1, an effect, with createInstance as the factory.
CFFGLPluginInfo registration (FaskoPlugin::createInstance, "KQ19", "Fasko", 2, 1, 3, 1, FF_EFFECT, "U liek flashy flashy?",
                              "Made by the Vantor team");

constexpr int contentClassStretch = 2;
// Scales Speed into pattern time: at the default Speed of 0.15 the clock advances 0.75 per unit of
// deltaTime.
constexpr float timeScale = 5.0f;
// Seed is divided by this before it reaches the shader, so the range 0–1000 becomes 0–0.25. At the
// default of 500 the shader's seed is 0.125, and a tile with normalised index 0.5 lags the clock
// by 0.5 / 0.125 = 4.
constexpr float seedScale = 4000.0f;

// Passes position and content UV through and turns the per-vertex tile vector (1 / count per axis)
// back into whole counts. For example, an axis of 3 tiles arrives as 0.3333 and rounds to 3, which
// is odd; when that axis is mirrored its shift is 0.5 × 0.3333 = 0.1667, half a tile.
const char* const tileVertexShader = R"(#version 410 core
layout (location = 0) in vec2 vPosition;
layout (location = 1) in vec2 vUV;
layout (location = 2) in vec2 vTile;
uniform vec2 mirror;
out vec2 UV;
flat out vec2 Tile;
flat out vec2 Tiles;
flat out vec2 Uneven;
void main()
{
    gl_Position = vec4 (vPosition, 0.0, 1.0);
    UV = vUV;
    Tile = vTile;
    // The slice's tile counts (whole numbers sent as 1 / count, so taken rounded to recognise an
    // odd count exactly) and the half-tile shift of a mirrored axis with an odd count.
    Tiles = floor (1.0 / vTile + 0.5);
    Uneven = mod (Tiles, 2.0) * 0.5 * vTile * mirror;
}
)";

// In pattern mode each tile's integer coordinate seeds four hashes, one per channel. Each hash is
// added to the staggered clock and wrapped with fract, so the channel cycles. Mirrored axes
// measure from the slice centre, so the tiles repeat symmetrically. Sample mode reads the input at
// the tile centre scaled by MaxUV, and a Seed of 0 gives transparent black. In every mode, the
// band of r outside g then takes the grid colour. Colours come out premultiplied by alpha.
const char* const tileFragmentShader = R"(#version 410 core
uniform sampler2D tex;
uniform vec2 MaxUV;
uniform float time;
uniform float seed;
uniform vec2 mirror;
uniform float huerange;
uniform float huerandom;
uniform float satrange;
uniform float satrandom;
uniform float valrange;
uniform float valrandom;
uniform float alpharange;
uniform float alpharandom;
uniform vec2 gridsize;
uniform float CompAspect;
uniform float TileSize;
uniform vec4 gridcol;
uniform bool UsePattern;
in vec2 UV;
flat in vec2 Tile;
flat in vec2 Tiles;
flat in vec2 Uneven;
out vec4 color;

float rand (vec2 p)
{
    return fract (sin (dot (p, vec2 (12.9898, 78.233))) * 43758.5453);
}

vec3 hsv2rgb (vec3 c)
{
    return c.z * mix (vec3 (1.0), clamp (abs (fract (c.x + vec3 (1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0), c.y);
}

vec4 patternColour()
{
    vec2 a = abs (UV - 0.5 * mirror);
    vec2 xy = floor ((a + Uneven) / Tile);
    float tileIndex = (xy.x + xy.y * Tiles.x) / (Tiles.x * Tiles.y);
    float t = time - tileIndex / seed;
    // A range of 0 makes its hash irrelevant: skip it (a uniform, so every pixel takes one road).
    float h = huerange > 0.0 ? fract (rand (xy) * huerandom + t) * huerange : 0.0;
    float s = fract (rand (xy + 23.17) * satrandom + t);
    float s2 = (1.0 - s) * (1.0 - s);
    s = clamp (1.0 - s2 * s2 * satrange * 4.0, 0.0, 1.0);
    float v = 1.0;
    if (valrange > 0.0)
    {
        float dark = 1.0 - fract (rand (xy + 420.69) * valrandom + t) * valrange;
        dark *= dark;
        dark *= dark;
        v = dark * dark;
    }
    float alpha = 1.0;
    if (alpharange > 0.0)
    {
        float clear = 1.0 - fract (rand (xy + 3.1415) * alpharandom + t) * alpharange;
        clear *= clear;
        clear *= clear;
        clear *= clear;
        alpha = clear * clear;
    }
    return vec4 (hsv2rgb (vec3 (h, s, v)) * alpha, alpha);
}

void main()
{
    vec4 c;
    if (! UsePattern)
        c = texture (tex, (floor (UV / Tile) * Tile + Tile * 0.5) * MaxUV);
    else if (seed > 0.0)
        c = patternColour();
    else
        c = vec4 (0.0);

    vec2 r = fract (UV / Tile);
    vec2 g = vec2 (gridsize.x, gridsize.y / CompAspect) * TileSize;
    vec2 inside = step (g, r) * step (r, 1.0 - g);
    color = mix (c, gridcol, 1.0 - inside.x * inside.y);
}
)";
} // namespace

// Parameters must be added in the order of ParamIndex, with view first through addViewParam, since
// updatePatternVisibility walks them by index from speedParam to alphaRandomParam.
FaskoPlugin::FaskoPlugin()
{
    addViewParam();
    // Whole pixels from 1 to 640; ProcessOpenGL compares only the whole part when deciding on a
    // rebuild.
    tileSize = ffglqs::ParamRange::Create ("TileSize", 80.0f, { 1.0f, 640.0f }, FF_TYPE_INTEGER);
    // Pattern is option value 0, the value updatePatternVisibility tests for.
    colorMode = ffglqs::ParamOption::Create ("Color", { { "Pattern", 0.0f }, { "Sample", 1.0f } }, 0);
    speed = ffglqs::Param::Create ("Speed", 0.15f);
    seed = ffglqs::ParamRange::Create ("Seed", 500.0f, { 0.0f, 1000.0f });
    mirrorX = ffglqs::ParamBool::Create ("Mirror X", false);
    mirrorY = ffglqs::ParamBool::Create ("Mirror Y", false);
    hueRange = ffglqs::Param::Create ("Hue Range", 0.0f);
    hueRandom = ffglqs::Param::Create ("Hue Random", 0.0f);
    whiteRange = ffglqs::Param::Create ("White Range", 0.25f);
    whiteRandom = ffglqs::Param::Create ("White Random", 0.1f);
    blackRange = ffglqs::Param::Create ("Black Range", 0.0f);
    blackRandom = ffglqs::Param::Create ("Black Random", 0.0f);
    alphaRange = ffglqs::Param::Create ("Alpha Range", 0.5f);
    alphaRandom = ffglqs::Param::Create ("Alpha Random", 0.0f);
    gridSize = ffglqs::ParamRange::Create ("Grid Size", 1.0f, { 0.0f, 20.0f }, FF_TYPE_INTEGER);
    gridColor = ffglqs::Param::Create ("Grid Color", 0.0f, FF_TYPE_HUE);
    gridSat = ffglqs::Param::Create ("Grid Sat", 0.0f, FF_TYPE_SATURATION);
    gridBright = ffglqs::Param::Create ("Grid Bright", 0.0f, FF_TYPE_BRIGHTNESS);
    gridAlpha = ffglqs::Param::Create ("Grid Alpha", 0.0f, FF_TYPE_ALPHA);
    for (const std::shared_ptr<ffglqs::Param>& param :
         std::initializer_list<std::shared_ptr<ffglqs::Param>> { tileSize, colorMode, speed, seed, mirrorX, mirrorY, hueRange,
                                                                 hueRandom, whiteRange, whiteRandom, blackRange, blackRandom, alphaRange,
                                                                 alphaRandom, gridSize, gridColor, gridSat, gridBright, gridAlpha })
        AddParam (param);
}

FaskoPlugin::~FaskoPlugin() = default;

FFResult FaskoPlugin::createInstance (CFFGLPlugin** instance)
{
    return ffglqs::CreateInstance<FaskoPlugin> (instance);
}

// Compiles the tile shaders through the inherited init, whose result is returned.
bool FaskoPlugin::initRenderer()
{
    return init (tileVertexShader, tileFragmentShader);
}

// Example: a 200-pixel side at tile size 80 gives 2.5, which rounds to 2, and a 100-pixel side
// gives 1.25, which rounds to 1.
int FaskoPlugin::tileCount (int side, float tileSizeValue)
{
    const auto tiles = static_cast<int> (std::nearbyint (static_cast<double> (side) / static_cast<double> (tileSizeValue)));
    // A result of 0 or 1 becomes a single tile, so rebuild never forms 1 / 0.
    return tiles < 2 ? 1 : tiles;
}

juce::Point<int> FaskoPlugin::tilesOf (const SliceRecord& slice, float tileSizeValue)
{
    const auto points = flatten (slice.rect);
    if (points.size() < 4)
        return { 1, 1 };
    // Side lengths are truncated to whole pixels before dividing, so a side of 159.9 pixels counts
    // as 159.
    const auto sideA = static_cast<int> (points[0].getDistanceFrom (points[1]));
    const auto sideB = static_cast<int> (points[0].getDistanceFrom (points[3]));
    return { tileCount (sideA, tileSizeValue), tileCount (sideB, tileSizeValue) };
}

void FaskoPlugin::rebuild()
{
    // Builds the renderer's base mesh, then appends each slice's tile vector per vertex through
    // SliceVertexPacker. The attribute sizes {2, 2, 2} match the shader's position, UV and tile
    // inputs.
    const auto slices = getViewSlices (selectedView());
    std::vector<float> meshVertices;
    buildMesh (slices, contentClassStretch, static_cast<int> (currentViewport.width), static_cast<int> (currentViewport.height),
               meshVertices, indices);

    std::vector<std::vector<float>> tileVectors;
    tileVectors.reserve (static_cast<size_t> (slices.size()));
    for (const auto& slice : slices)
    {
        const auto tiles = tilesOf (slice, tileSize->GetValue());
        // Sent as 1 / count so the shader can divide UV by it directly; 4 tiles become 0.25.
        tileVectors.push_back ({ 1.0f / static_cast<float> (tiles.x), 1.0f / static_cast<float> (tiles.y) });
    }
    // When packing fails the indices are emptied, so the upload draws nothing rather than
    // mismatched vertices.
    if (! SliceVertexPacker::pack (meshVertices, slices, tileVectors, vertices))
        indices.clear();
    upload (vertices, { 2, 2, 2 }, indices);
}

FFResult FaskoPlugin::ProcessOpenGL (ProcessOpenGLStruct* inputs)
{
    // One input texture is required, even in Pattern mode, which does not sample it.
    if (! hasInputs (inputs, 1))
        return FF_FAIL;

    UpdateTime();
    // The clock advances in both modes, so switching back to Pattern resumes at the time it has
    // reached meanwhile.
    patternTime += speed->GetValue() * timeScale * deltaTime;
    updatePatternVisibility();

    const MeshBinding binding (*this);
    // The cast truncates, so moving TileSize between 80.2 and 80.9 causes no rebuild.
    const int wholeTileSize = static_cast<int> (tileSize->GetValue());
    if (update (0.0f, 0.0f, view->GetValue()) || wholeTileSize != lastTileSize)
    {
        rebuild();
        lastTileSize = wholeTileSize;
    }

    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    // Clears to transparent black so anything outside the slices stays empty.
    glClear (GL_COLOR_BUFFER_BIT);
    // The draw callback receives the program, so the uniforms are set on it every frame.
    draw (*inputs->inputTextures[0], [this] (ffglex::FFGLShader& program) { setUniforms (program); });
    return FF_SUCCESS;
}

void FaskoPlugin::updatePatternVisibility()
{
    // Acts only on a change of mode; usePattern starts true, so starting in Pattern mode raises no
    // event.
    const bool pattern = colorMode->GetValue() == 0.0f;
    if (pattern == usePattern)
        return;
    usePattern = pattern;
    // Speed through Alpha Random also covers Seed, both mirrors and all colour ranges. They are
    // hidden in Sample mode, and each change raises its visibility event for the host.
    for (unsigned int index = speedParam; index <= alphaRandomParam; ++index)
        SetParamVisibility (index, usePattern, true);
}

void FaskoPlugin::setUniforms (ffglex::FFGLShader& program)
{
    // The viewport is zero until InitGL or Resize stores one; clamping to 1 keeps the divisions
    // below finite.
    const float viewportWidth = static_cast<float> (juce::jmax (1u, currentViewport.width));
    const float viewportHeight = static_cast<float> (juce::jmax (1u, currentViewport.height));
    const auto grid = HsvColour::fromHsv (gridColor->GetValue(), gridSat->GetValue(), gridBright->GetValue());
    const float a = gridAlpha->GetValue();

    program.Set ("time", patternTime);
    program.Set ("seed", seed->GetValue() / seedScale);
    program.Set ("mirror", mirrorX->GetValue(), mirrorY->GetValue());
    program.Set ("huerange", hueRange->GetValue());
    program.Set ("huerandom", hueRandom->GetValue());
    // The White controls drive the shader's saturation and the Black controls its value, so White
    // washes colours out and Black darkens them.
    program.Set ("satrange", whiteRange->GetValue());
    program.Set ("satrandom", whiteRandom->GetValue());
    program.Set ("valrange", blackRange->GetValue());
    program.Set ("valrandom", blackRandom->GetValue());
    program.Set ("alpharange", alphaRange->GetValue());
    program.Set ("alpharandom", alphaRandom->GetValue());
    // Grid thickness per axis as a fraction of the viewport. The shader multiplies it by TileSize
    // and divides the vertical part by CompAspect before comparing it with the position inside a
    // tile.
    program.Set ("gridsize", gridSize->GetValue() / viewportWidth, gridSize->GetValue() / viewportHeight);
    program.Set ("CompAspect", viewportWidth / viewportHeight);
    program.Set ("TileSize", tileSize->GetValue());
    // Premultiplied by alpha, like the pattern colours, so the shader's mix blends values of one
    // kind.
    program.Set ("gridcol", a * grid.red, a * grid.green, a * grid.blue, a);
    // The bool uniform is set as the integer 1 or 0.
    program.Set ("UsePattern", usePattern ? 1 : 0);
}
} // namespace vantor
