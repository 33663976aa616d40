#pragma once

#include "ffglqs/Param.h"
#include "ffglqs/ParamBool.h"
#include "ffglqs/ParamOption.h"
#include "ffglqs/ParamRange.h"
#include "render/ViewMeshPlugin.h"

namespace vantor
{
/** Fills every slice of the selected view with a grid of tiles of about "TileSize" pixels.
    In "Pattern" mode each tile flashes in a colour drawn from per-tile hash values and the four
    colour ranges, animated by "Speed" and staggered by "Seed"; in "Sample" mode each tile shows
    the input at the tile's centre (the input stretched over the slice's rect, pixelated). A grid
    line of "Grid Size" in the grid colour separates the tiles in both modes.

    The mesh is the renderer's (content coordinates across each slice's upright rect), widened
    with the slice's tile size; it is rebuilt only on data, view or tile-size changes. */
class FaskoPlugin : public ViewMeshPlugin
{
public:
    enum ParamIndex : unsigned int
    {
        viewParam,
        tileSizeParam,
        colorParam,
        speedParam,
        seedParam,
        mirrorXParam,
        mirrorYParam,
        hueRangeParam,
        hueRandomParam,
        whiteRangeParam,
        whiteRandomParam,
        blackRangeParam,
        blackRandomParam,
        alphaRangeParam,
        alphaRandomParam,
        gridSizeParam,
        gridColorParam,
        gridSatParam,
        gridBrightParam,
        gridAlphaParam
    };

    FaskoPlugin();
    ~FaskoPlugin() override;

    static FFResult createInstance (CFFGLPlugin** instance);

    FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs) override;

    /** Rebuilds the mesh of the selected view with each slice's tile size. */
    void rebuild() override;

    /** Tiles across a side of `side` whole pixels: side / tileSize rounded to the nearest whole
        number (halves to even), at least 1. */
    static int tileCount (int side, float tileSize);
    /** (tiles across, tiles down) of a slice, from the first, second and fourth points of its
        flattened rect; one tile each way for a rect of fewer than four points. */
    static juce::Point<int> tilesOf (const SliceRecord& slice, float tileSize);

private:
    bool initRenderer() override;
    void updatePatternVisibility();
    void setUniforms (ffglex::FFGLShader& program);

    std::shared_ptr<ffglqs::ParamOption> colorMode;
    std::shared_ptr<ffglqs::ParamRange> tileSize, seed, gridSize;
    std::shared_ptr<ffglqs::Param> speed, hueRange, hueRandom, whiteRange, whiteRandom, blackRange, blackRandom, alphaRange,
        alphaRandom, gridColor, gridSat, gridBright, gridAlpha;
    std::shared_ptr<ffglqs::ParamBool> mirrorX, mirrorY;

    bool usePattern = true;
    float patternTime = 0.0f;
    int lastTileSize = 0;
};
} // namespace vantor
