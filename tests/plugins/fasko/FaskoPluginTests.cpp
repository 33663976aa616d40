// The tiler in the headless host, on exchange files written for each test: tile counts read from
// the sampled colours, "Seed" 0, the grid, mirrored patterns, the visibility rules, an empty view
// and what the host sees.

#include "ExchangeFiles.h"
#include "ParameterDescription.h"
#include "PluginDescription.h"
#include "TemporaryHome.h"
#include "ViewStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace vantor;

namespace
{
// The input ramp makes byte x its red channel, so the 256 columns of the input are all different
// colours.
constexpr unsigned int width = 256, height = 64;
// Host parameter indices, in the same order as the registration list below. The gaps are
// parameters these tests never set; for example, 6 is "Mirror Y".
constexpr unsigned int viewParam = 0, tileSizeParam = 1, colorParam = 2, speedParam = 3, seedParam = 4, mirrorXParam = 5,
                       hueRangeParam = 7, hueRandomParam = 8, alphaRangeParam = 13, alphaRandomParam = 14, gridSizeParam = 15,
                       gridBrightParam = 18, gridAlphaParam = 19;
// Values of the "Color" option, in the option order "Pattern", "Sample".
constexpr float pattern = 0.0f, sample = 1.0f;
const Rgba transparent { 0, 0, 0, 0 };

/** Every column of the input a colour of its own. */
Rgba rampAt (unsigned int x, unsigned int)
{
    // Red rises with x and green falls while blue and alpha stay fixed, so a sampled pixel tells
    // which input column it came from.
    return { static_cast<std::uint8_t> (x), static_cast<std::uint8_t> (255 - x), 100, 255 };
}

/** Slices 10 pixels high (less than a tile of 20) and as wide as each case says, in a row. */
struct TileCase
{
    const char* name;
    float sliceWidth;
    int tilesAcross;
};

// With "TileSize" 20: sides of 1.5 and 2.5 tiles round to 2 (halves to even), 3.5 to 4; a side
// shorter than 1.5 tiles gets one.
const TileCase tileCases[] = {
    { "HalfATile", 10, 1 },         { "OneTile", 20, 1 },          { "JustUnderOneAndAHalf", 28, 1 },
    { "OneAndAHalf", 30, 2 },       { "TwoAndAHalf", 50, 2 },      { "ThreeAndAHalf", 70, 4 },
};

// Slices sit in a row from x 2, with a 4-pixel gap after each one. For example, index 2 starts at
// 2 + (10 + 4) + (20 + 4) = 40.
float sliceLeft (size_t index)
{
    float left = 2.0f;
    for (size_t i = 0; i < index; ++i)
        left += tileCases[i].sliceWidth + 4.0f;
    return left;
}

// Row slices get uids 600 to 605 and the square gets 700. The views "Row", "Square" and "None" are
// the options that `viewParam` 0, 1 and 2 choose in the tests.
void writeScene()
{
    std::vector<juce::ValueTree> slices;
    std::vector<juce::int64> ids;
    for (size_t i = 0; i < std::size (tileCases); ++i)
    {
        slices.push_back (ExchangeFiles::slice (600 + static_cast<juce::int64> (i),
                                                ExchangeFiles::rectPath ({ sliceLeft (i), 20, tileCases[i].sliceWidth, 10 })));
        ids.push_back (600 + static_cast<juce::int64> (i));
    }
    // A 60 × 60 square (three tiles each way) for the pattern tests.
    slices.push_back (ExchangeFiles::slice (700, ExchangeFiles::rectPath ({ 2, 2, 60, 60 })));
    ExchangeFiles::write (ExchangeFiles::slices (slices), "slices");
    ExchangeFiles::write (ExchangeFiles::views ({ ExchangeFiles::view ("Row", "51", ids), ExchangeFiles::view ("Square", "52", { 700 }),
                                                 ExchangeFiles::view ("None", "53", {}) }),
                          "views");
}

class FaskoTest : public testing::Test
{
protected:
    // Starts with 20-pixel tiles, sampled colours and no grid. It then waits until pixel (5, 25),
    // inside the first slice (x 2 to 12, y 20 to 30), is no longer transparent, which shows the
    // view was read.
    void SetUp() override
    {
        writeScene();
        stage = std::make_unique<ViewStage> (VANTOR_PLUGIN_FXFASKO, width, height, rampAt);
        plugin().setParameter (tileSizeParam, 20.0f);
        plugin().setParameter (colorParam, sample);
        plugin().setParameter (gridSizeParam, 0.0f);
        ASSERT_TRUE (stage->renderUntil ([&] (const auto& pixels) { return stage->pixelAt (pixels, 5, 25).a != 0; }))
            << "the view was never read";
    }

    HostedPlugin& plugin() { return stage->getPlugin(); }

    /** The runs of one colour along a row between two columns. */
    static int runsAlong (const ViewStage& s, const std::vector<Rgba>& pixels, unsigned int from, unsigned int to, unsigned int y)
    {
        // Starts at one run and adds one wherever a column differs from the one before it. With
        // one flat colour per tile, the number of runs equals the number of tiles.
        int runs = 1;
        for (unsigned int x = from + 1; x < to; ++x)
            if (s.pixelAt (pixels, x, y) != s.pixelAt (pixels, x - 1, y))
                ++runs;
        return runs;
    }

    TemporaryHome home;
    std::unique_ptr<ViewStage> stage;
};

TEST_F (FaskoTest, SampleModeTilesEachSideByRoundedCount)
{
    const auto pixels = stage->renderPixels();
    for (size_t i = 0; i < std::size (tileCases); ++i)
    {
        // The check leaves out one pixel at each end so that slice edges are not counted. For
        // "ThreeAndAHalf" the slice spans 160 to 230, so columns 161 to 228 are compared.
        const auto left = static_cast<unsigned int> (sliceLeft (i));
        const auto right = static_cast<unsigned int> (sliceLeft (i) + tileCases[i].sliceWidth);
        EXPECT_EQ (runsAlong (*stage, pixels, left + 1, right - 1, 25), tileCases[i].tilesAcross) << tileCases[i].name;
    }
    EXPECT_TRUE (plugin().stateErrors().empty()) << plugin().stateErrors().front();
}

TEST_F (FaskoTest, SampleModeShowsTheInputAtEachTileCentre)
{
    // One tile across the whole input: its centre column, 128.
    const auto pixels = stage->renderPixels();
    EXPECT_EQ (stage->pixelAt (pixels, 5, 25), rampAt (128, 0));
    // Four tiles: the centres of the input's quarters.
    const auto left = static_cast<unsigned int> (sliceLeft (5));
    // The 70-pixel slice has four tiles of 17.5 pixels. Pixel left + 2 lies in the first tile and
    // left + 67 in the last, which sample input columns 32 and 224.
    EXPECT_EQ (stage->pixelAt (pixels, left + 2, 25), rampAt (32, 0));
    EXPECT_EQ (stage->pixelAt (pixels, left + 67, 25), rampAt (224, 0));
}

TEST_F (FaskoTest, SeedZeroMakesTilesTransparentButKeepsTheGrid)
{
    // Option 1 picks the "Square" view, whose single slice covers x and y from 2 to 62.
    plugin().setParameter (viewParam, 1.0f);
    plugin().setParameter (colorParam, pattern);
    plugin().setParameter (seedParam, 0.0f);
    plugin().setParameter (gridSizeParam, 2.0f);
    plugin().setParameter (gridBrightParam, 1.0f);
    plugin().setParameter (gridAlphaParam, 1.0f);
    const auto pixels = stage->renderPixels();
    // Tile centres (12, 12), (32, 32), (52, 52) stay transparent; a slice edge shows the grid.
    for (const unsigned int c : { 12u, 32u, 52u })
        EXPECT_EQ (stage->pixelAt (pixels, c, c), transparent) << c;
    // Pixel (3, 32) lies just inside the square's left edge, where the 2-pixel grid lies. With
    // brightness and alpha at 1, the grid draws opaque white there.
    EXPECT_EQ (stage->pixelAt (pixels, 3, 32), (Rgba { 255, 255, 255, 255 }));

    // With the grid off as well, nothing is left to draw.
    plugin().setParameter (gridSizeParam, 0.0f);
    for (const auto& pixel : stage->renderPixels())
        ASSERT_EQ (pixel, transparent) << "without a grid everything is transparent";
}

TEST_F (FaskoTest, PatternModeFillsTheTilesAndClearsTheRest)
{
    plugin().setParameter (viewParam, 1.0f);
    plugin().setParameter (colorParam, pattern);
    const auto pixels = stage->renderPixels();
    EXPECT_GT (stage->pixelAt (pixels, 32, 32).a, 0);
    // Pixel (100, 32) lies outside the square, so it must be cleared rather than keep stale
    // content.
    EXPECT_EQ (stage->pixelAt (pixels, 100, 32), transparent);
}

TEST_F (FaskoTest, MirrorXRepeatsTheColoursAroundTheMiddleTile)
{
    plugin().setParameter (viewParam, 1.0f);
    plugin().setParameter (colorParam, pattern);
    // Speed 0 keeps the colours from changing between the two renders. The hue settings make the
    // tiles differ, which the unmirrored check below confirms.
    plugin().setParameter (speedParam, 0.0f);
    plugin().setParameter (hueRangeParam, 1.0f);
    plugin().setParameter (hueRandomParam, 1.0f);
    plugin().setParameter (alphaRangeParam, 0.0f);
    const auto unmirrored = stage->renderPixels();
    // x 8 lies in the first tile (2 to 22) and x 55 in the third (42 to 62).
    EXPECT_NE (stage->pixelAt (unmirrored, 8, 32), stage->pixelAt (unmirrored, 55, 32)) << "the tiles differ unmirrored";

    plugin().setParameter (mirrorXParam, 1.0f);
    const auto pixels = stage->renderPixels();
    // Three tiles across x 2 .. 62: the outer two match, the middle one is centred on x 32.
    for (const unsigned int y : { 12u, 32u, 52u })
    {
        EXPECT_EQ (stage->pixelAt (pixels, 8, y), stage->pixelAt (pixels, 55, y)) << "row " << y;
        // Both x 24 and x 39 lie inside the middle tile, which spans 22 to 42.
        EXPECT_EQ (stage->pixelAt (pixels, 24, y), stage->pixelAt (pixels, 39, y)) << "row " << y;
    }
}

TEST_F (FaskoTest, SampleModeHidesThePatternControlsAtOnce)
{
    auto& library = stage->getLibrary();
    // Switching to pattern, then to sample, then back checks both directions, each one right after
    // a single render.
    for (const bool patterned : { true, false, true })
    {
        // Drains any events queued before the switch; they are not inspected here.
        plugin().takeEvents();
        plugin().setParameter (colorParam, patterned ? pattern : sample);
        stage->render();
        // Every index from "Speed" (3) through "Alpha Random" (14) is a pattern control, including
        // "Mirror Y" and the white and black settings. "Grid Size" stays visible in both modes.
        for (unsigned int i = speedParam; i <= alphaRandomParam; ++i)
            EXPECT_EQ (library.parameterVisible (i, plugin().id()), patterned) << "parameter " << i;
        EXPECT_TRUE (library.parameterVisible (gridSizeParam, plugin().id()));
    }
}

TEST_F (FaskoTest, AnEmptyViewStillClearsTheFrame)
{
    plugin().setParameter (viewParam, 2.0f);
    // The target is filled with a non-zero colour first, so this test passes only if the frame
    // overwrites every pixel.
    stage->getTarget().clear ({ 9, 9, 9, 9 });
    for (const auto& pixel : stage->renderPixels (false))
        ASSERT_EQ (pixel, transparent);
}

TEST_F (FaskoTest, FailsAFrameWithoutItsInput)
{
    EXPECT_EQ (stage->renderWithoutInput(), FF_FAIL);
}

TEST (FaskoRegistration, DescribesItselfAndItsParameters)
{
    // The home directory and the GL context are set up before the library is loaded, as the
    // fixture tests have them.
    TemporaryHome home;
    HeadlessGLContext::get();
    const PluginLibrary library (VANTOR_PLUGIN_FXFASKO);
    PluginDescription { "KQ19", "Fasko", FF_EFFECT, 1, 3, 1, "U liek flashy flashy?", 1 }.expectMatches (library);
    // Listed in host index order, which the index constants at the top of the file follow.
    const std::vector<ParameterDescription> parameters {
        { "View", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "No Options Found" } },
        { "TileSize", FF_TYPE_INTEGER, 80.0f, 1.0f, 640.0f },
        { "Color", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "Pattern", "Sample" } },
        { "Speed", FF_TYPE_STANDARD, 0.15f },
        { "Seed", FF_TYPE_STANDARD, 500.0f, 0.0f, 1000.0f },
        { "Mirror X", FF_TYPE_BOOLEAN, 0.0f },
        { "Mirror Y", FF_TYPE_BOOLEAN, 0.0f },
        { "Hue Range", FF_TYPE_STANDARD, 0.0f },
        { "Hue Random", FF_TYPE_STANDARD, 0.0f },
        { "White Range", FF_TYPE_STANDARD, 0.25f },
        { "White Random", FF_TYPE_STANDARD, 0.1f },
        { "Black Range", FF_TYPE_STANDARD, 0.0f },
        { "Black Random", FF_TYPE_STANDARD, 0.0f },
        { "Alpha Range", FF_TYPE_STANDARD, 0.5f },
        { "Alpha Random", FF_TYPE_STANDARD, 0.0f },
        { "Grid Size", FF_TYPE_INTEGER, 1.0f, 0.0f, 20.0f },
        { "Grid Color", FF_TYPE_HUE, 0.0f },
        { "Grid Sat", FF_TYPE_SATURATION, 0.0f },
        { "Grid Bright", FF_TYPE_BRIGHTNESS, 0.0f },
        { "Grid Alpha", FF_TYPE_ALPHA, 0.0f },
    };
    ParameterDescription::expectAll (library, parameters);
}
} // namespace
