// Both builds of the outline plugin in the headless host, on exchange files written for each
// test: what the host sees (descriptions, parameters, the source build's thumbnail), the strip in
// pixels (where it lies, its width and colour, feathering, masks, windings, repeated and unknown
// slices), the visibility rules and the direction of the animated dashes.

#include "ExchangeFiles.h"
#include "ParameterDescription.h"
#include "PluginDescription.h"
#include "PngImage.h"
#include "TemporaryHome.h"
#include "ViewStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace vantor;

namespace
{
// Slice coordinates in writeScene and pixel positions in the tests are pixels of this 64 × 48
// composition.
constexpr unsigned int width = 64, height = 48;
// Indices in the plugin's parameter order, as ParametersInTheirOrder checks. Fan (9) and Randomise
// (10) have no constant and appear as plain numbers.
constexpr unsigned int viewParam = 0, widthParam = 1, colorParam = 2, satParam = 3, brtParam = 4, alphaParam = 5,
                       featherParam = 6, animateParam = 7, phaseParam = 8, lengthParam = 11, countParam = 12, oddEvenParam = 13,
                       flipParam = 14, showOriginalParam = 15;

// Tests expect dark, transparent black, wherever no strip is drawn.
const Rgba lit { 255, 255, 255, 255 }, dark { 0, 0, 0, 0 };

/** The rect's corners the other way round: top left, bottom left, bottom right, top right. */
juce::Path reversedRect (juce::Rectangle<float> area)
{
    // Used for the reversed slice, so the strip is checked to fall inside an outline wound the
    // other way.
    juce::Path path;
    path.startNewSubPath (area.getTopLeft());
    path.lineTo (area.getBottomLeft());
    path.lineTo (area.getBottomRight());
    path.lineTo (area.getTopRight());
    path.closeSubPath();
    return path;
}

// 999 is listed in the "Main" view but defined by no slice.
constexpr juce::int64 plain = 201, masked = 202, reversed = 203, pointless = 204, unknown = 999;

/** A plain slice (x 8 .. 32, y 8 .. 24), a slice with a diamond mask (x 40 .. 56, y 8 .. 24), one
    wound the other way (x 8 .. 32, y 30 .. 44) and one without points; "Main" lists the plain one
    twice and an unknown id. */
void writeScene()
{
    // The diamond mask shares the masked slice's 16 × 16 box, so its corners lie outside the mask.
    ExchangeFiles::write (ExchangeFiles::slices ({
                              ExchangeFiles::slice (plain, ExchangeFiles::rectPath ({ 8, 8, 24, 16 })),
                              ExchangeFiles::slice (masked, ExchangeFiles::rectPath ({ 40, 8, 16, 16 }), 0.0f, ExchangeFiles::diamondPath ({ 40, 8, 16, 16 })),
                              ExchangeFiles::slice (reversed, reversedRect ({ 8, 30, 24, 14 })),
                              ExchangeFiles::slice (pointless, juce::Path()),
                          }),
                          "slices");
    // "Empty" lists no slices and is option 1 of "View".
    ExchangeFiles::write (ExchangeFiles::views ({ ExchangeFiles::view ("Main", "11", { plain, plain, unknown, pointless, masked, reversed }),
                                                 ExchangeFiles::view ("Empty", "12", {}) }),
                          "views");
}

// The order matches the "View" option values 0 and 1.
const std::vector<std::string> viewNames { "Main", "Empty" };

const char* libraryPath (bool source)
{
    return source ? VANTOR_PLUGIN_FXKELSIN : VANTOR_PLUGIN_FXKELSINEFFECT;
}

Rgba black (unsigned int, unsigned int)
{
    // Opaque black regardless of position, so only the strip brightens a pixel.
    return { 0, 0, 0, 255 };
}

class KelsinSceneTest : public testing::Test
{
protected:
    void SetUp() override { writeScene(); }

    /** A stage of the build, with the scene read and the strip 4 pixels wide. */
    std::unique_ptr<ViewStage> settledStage (bool source, ViewStage::PixelFunction input = {})
    {
        // The source build takes no input, so any given function is dropped for it.
        auto stage = std::make_unique<ViewStage> (libraryPath (source), width, height, source ? ViewStage::PixelFunction() : input);
        // Width 4 is set before the wait, so the probe pixel (9, 16), one column inside the plain
        // slice's left edge at x 8, lies on the strip.
        stage->getPlugin().setParameter (widthParam, 4.0f);
        // EXPECT rather than ASSERT because Google Test's ASSERT macros cannot be used in a
        // function that returns a value; a failure is reported and the stage is still returned.
        EXPECT_TRUE (stage->renderUntilChoices (viewParam, viewNames)) << "the views were never read";
        EXPECT_TRUE (stage->renderUntil ([&] (const auto& pixels) { return stage->pixelAt (pixels, 9, 16) != dark; }))
            << "the slices were never read";
        return stage;
    }

    TemporaryHome home;
};

//==============================================================================
TEST (KelsinRegistration, BothBuildsDescribeThemselves)
{
    // The builds share name, version and description and differ in id, plugin type and the last
    // field.
    const PluginDescription source { "KQ15", "Kelsin", FF_SOURCE, 3, 3, 0, "Read between the lines", 0 };
    const PluginDescription effect { "KQ30", "Kelsin", FF_EFFECT, 3, 3, 0, "Read between the lines", 1 };
    // The context is made before either library is loaded.
    HeadlessGLContext::get();
    source.expectMatches (PluginLibrary (VANTOR_PLUGIN_FXKELSIN));
    effect.expectMatches (PluginLibrary (VANTOR_PLUGIN_FXKELSINEFFECT));
}

TEST (KelsinRegistration, ParametersInTheirOrder)
{
    const std::vector<ParameterDescription> parameters {
        { "View", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "No Options Found" } },
        { "Width", FF_TYPE_INTEGER, 10.0f, 0.0f, 50.0f },
        { "Color", FF_TYPE_HUE, 0.0f },
        { "sat", FF_TYPE_SATURATION, 0.0f },
        { "brt", FF_TYPE_BRIGHTNESS, 1.0f },
        { "alpha", FF_TYPE_ALPHA, 1.0f },
        { "Feather", FF_TYPE_STANDARD, 0.0f },
        { "Animate", FF_TYPE_BOOLEAN, 0.0f },
        { "Phase", FF_TYPE_STANDARD, 0.0f },
        { "Fan", FF_TYPE_STANDARD, 0.0f },
        { "Randomise", FF_TYPE_STANDARD, 0.0f },
        { "Length", FF_TYPE_STANDARD, 1.0f },
        { "Count", FF_TYPE_INTEGER, 1.0f, 1.0f, 10.0f },
        { "Odd/Even", FF_TYPE_BOOLEAN, 0.0f },
        { "Flip Direction", FF_TYPE_BOOLEAN, 0.0f },
        { "Show Original", FF_TYPE_BOOLEAN, 0.0f },
    };
    TemporaryHome home;
    HeadlessGLContext::get();
    for (const bool source : { true, false })
    {
        SCOPED_TRACE (source ? "FxKelsin" : "FxKelsinEffect");
        const PluginLibrary library (libraryPath (source));
        // The source build lacks only the last row, "Show Original"; every other row is checked at
        // the same index for both builds.
        const auto count = static_cast<unsigned int> (parameters.size()) - (source ? 1u : 0u);
        ASSERT_EQ (library.numParameters(), count);
        for (unsigned int i = 0; i < count; ++i)
            parameters[i].expectMatches (library, i);
        // "Animate" starts off: the feathering shows, the dash controls do not.
        EXPECT_TRUE (library.parameterVisible (featherParam));
        // These are library-wide queries with no instance, so they show the defaults: "Feather"
        // visible and indices 8 to 14 hidden.
        for (unsigned int i = phaseParam; i <= flipParam; ++i)
            EXPECT_FALSE (library.parameterVisible (i)) << "parameter " << i;
    }
}

TEST (KelsinThumbnail, TheSourceAnswersWithItsPicture)
{
    HeadlessGLContext::get();
    const PluginLibrary library (VANTOR_PLUGIN_FXKELSIN);

    // A null pixel pointer asks only for the size.
    GetThumbnailStruct sizeQuery { 0, 0, nullptr };
    ASSERT_FALSE (PluginLibrary::failedCode (library.call (FF_GET_THUMBNAIL, PluginLibrary::pointerValue (&sizeQuery))));
    EXPECT_EQ (sizeQuery.width, 160u);
    EXPECT_EQ (sizeQuery.height, 120u);

    // Four bytes per pixel: 160 × 120 × 4 = 76800.
    std::vector<unsigned char> pixels (160 * 120 * 4, 0);
    GetThumbnailStruct pixelQuery { 0, 0, pixels.data() };
    ASSERT_FALSE (PluginLibrary::failedCode (library.call (FF_GET_THUMBNAIL, PluginLibrary::pointerValue (&pixelQuery))));

    // The picture the build drew, decoded here: the host receives its pixels byte-reversed.
    std::ifstream file (VANTOR_KELSIN_THUMBNAIL_PNG, std::ios::binary);
    const std::vector<unsigned char> png ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    const auto image = PngImage::decode (png.data(), png.size());
    ASSERT_TRUE (image.has_value());
    EXPECT_EQ (pixels, image->toHostOrder());
    EXPECT_EQ (pixels[0], 255) << "alpha comes first in memory";

    // A null structure pointer must fail in the low word rather than be written through.
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (FF_GET_THUMBNAIL, PluginLibrary::pointerValue (nullptr))))
        << "a query without a structure fails";
}

TEST (KelsinThumbnail, TheEffectHasNone)
{
    HeadlessGLContext::get();
    const PluginLibrary library (VANTOR_PLUGIN_FXKELSINEFFECT);
    GetThumbnailStruct query { 0, 0, nullptr };
    // The effect build refuses even a valid size query.
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (FF_GET_THUMBNAIL, PluginLibrary::pointerValue (&query))));
}

//==============================================================================
struct StripCase
{
    const char* name;
    unsigned int x, y;
    Rgba expected;
};

// The strip is 4 wide, so columns 8 to 11 of the plain slice are lit: (9, 16) is lit and (14, 16)
// is dark. On the right edge, x 32 lights column 31. The masked cases show that the strip follows
// the diamond, not the rectangle: (44, 12) lies just inside the diamond and (41, 9) is a rectangle
// corner outside it.
const StripCase stripCases[] = {
    { "PlainLeftEdge", 9, 16, lit },
    { "PlainTopEdge", 20, 9, lit },
    { "PlainRightEdge", 31, 16, lit },
    { "PlainBottomEdge", 20, 23, lit },
    { "PlainSixPixelsIn", 14, 16, dark },
    { "PlainFivePixelsBelowTheTop", 20, 14, dark },
    { "OutsideThePlainSlice", 5, 16, dark },
    { "ReversedWindingLeftEdge", 9, 37, lit },
    { "ReversedWindingTopEdge", 20, 31, lit },
    { "ReversedWindingMiddle", 20, 37, dark },
    { "OutsideTheReversedSlice", 5, 37, dark },
    { "InsideTheMaskNearItsEdge", 44, 12, lit },
    { "RectCornerOutsideTheMask", 41, 9, dark },
    { "MaskCentre", 48, 16, dark },
};

class KelsinStripTest : public KelsinSceneTest, public testing::WithParamInterface<bool>
{
};

TEST_P (KelsinStripTest, LiesInsideEachOutline)
{
    // The black input matters only to the effect build.
    auto stage = settledStage (GetParam(), black);
    const auto pixels = stage->renderPixels();
    for (const auto& row : stripCases)
    {
        const auto pixel = stage->pixelAt (pixels, row.x, row.y);
        EXPECT_TRUE (near (pixel, row.expected)) << row.name << ": " << describe (pixel);
    }
    // Google Test evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE (stage->getPlugin().stateErrors().empty()) << stage->getPlugin().stateErrors().front();
}

TEST_P (KelsinStripTest, WidthZeroDrawsNothing)
{
    auto stage = settledStage (GetParam(), black);
    // ASSERT stops at the first wrong pixel instead of reporting each of the 3072.
    stage->getPlugin().setParameter (widthParam, 0.0f);
    const auto pixels = stage->renderPixels();
    for (const auto& pixel : pixels)
        ASSERT_EQ (pixel, dark) << describe (pixel);
}

TEST_P (KelsinStripTest, IsAsWideAsWidthSays)
{
    // Pixels along the middle row of the plain slice, counted in from its left edge (x 8): a
    // pixel whose centre lies less than "Width" inside is lit.
    auto stage = settledStage (GetParam(), black);
    // Nine columns from the left edge are checked against each width. Width 5 lights x 8 to 12 and
    // leaves x 13 to 16 dark; width 7 leaves only x 15 and 16 dark.
    for (const int stripWidth : { 1, 2, 5, 7 })
    {
        stage->getPlugin().setParameter (widthParam, static_cast<float> (stripWidth));
        const auto pixels = stage->renderPixels();
        for (int inside = 0; inside < 9; ++inside)
        {
            const auto pixel = stage->pixelAt (pixels, static_cast<unsigned int> (8 + inside), 16);
            EXPECT_EQ (pixel, inside < stripWidth ? lit : dark) << "width " << stripWidth << ", pixel " << inside << " inside";
        }
    }
}

TEST_P (KelsinStripTest, FeatherFadesTowardsTheInnerEdge)
{
    auto stage = settledStage (GetParam(), black);
    // Full feather over the 4-pixel strip: columns 8 to 11 must fall from at least 200 at the
    // outer edge to at most 60 at the inner edge.
    stage->getPlugin().setParameter (featherParam, 1.0f);
    const auto pixels = stage->renderPixels();
    std::vector<int> across;
    for (unsigned int x = 8; x < 12; ++x)
        across.push_back (stage->pixelAt (pixels, x, 16).r);
    EXPECT_GE (across.front(), 200);
    EXPECT_LE (across.back(), 60);
    // Sorted in reverse means never brighter moving inwards; equal neighbours pass.
    EXPECT_TRUE (std::is_sorted (across.rbegin(), across.rend())) << across[0] << " " << across[1] << " " << across[2] << " " << across[3];
}

// Test names end in "Source" or "Effect".
INSTANTIATE_TEST_SUITE_P (BothBuilds, KelsinStripTest, testing::Bool(),
                          [] (const testing::TestParamInfo<bool>& info) { return std::string (info.param ? "Source" : "Effect"); });

//==============================================================================
struct ColourCase
{
    const char* name;
    float hue, saturation, brightness, alpha;
    Rgba expected;
};

// Results in 0..1 are scaled by 255 and rounded: brightness 0.6 gives 153, and alpha 0.5 gives
// 127.5, which becomes 128. Hue 1 is not wrapped round to hue 0.
const ColourCase colourCases[] = {
    { "GreyWithoutSaturation", 0.3f, 0.0f, 0.6f, 1.0f, { 153, 153, 153, 255 } },
    { "Red", 0.0f, 1.0f, 1.0f, 1.0f, { 255, 0, 0, 255 } },
    { "Green", 1.0f / 3.0f, 1.0f, 1.0f, 1.0f, { 0, 255, 0, 255 } },
    { "Blue", 2.0f / 3.0f, 1.0f, 1.0f, 1.0f, { 0, 0, 255, 255 } },
    { "HueOneIsMagentaNotRed", 1.0f, 1.0f, 1.0f, 1.0f, { 255, 0, 255, 255 } },
    // Sector 3 at f = 0: (p, q, v) = (0.4, 0.8, 0.8); alpha is not multiplied in.
    { "HalfSaturatedCyanAtHalfAlpha", 0.5f, 0.5f, 0.8f, 0.5f, { 102, 204, 204, 128 } },
    // Sector 0 at f = 0.6: (v, t, p) = (1, 0.6, 0).
    { "Orange", 0.1f, 1.0f, 1.0f, 1.0f, { 255, 153, 0, 255 } },
};

class KelsinColourTest : public KelsinSceneTest, public testing::WithParamInterface<ColourCase>
{
};

TEST_P (KelsinColourTest, FollowsTheSectorRule)
{
    const auto& row = GetParam();
    // Source build only, so the colour is read on the bare strip at (9, 16) with no input beneath.
    auto stage = settledStage (true);
    auto& plugin = stage->getPlugin();
    plugin.setParameter (colorParam, row.hue);
    plugin.setParameter (satParam, row.saturation);
    plugin.setParameter (brtParam, row.brightness);
    plugin.setParameter (alphaParam, row.alpha);
    const auto pixel = stage->pixelAt (stage->renderPixels(), 9, 16);
    EXPECT_TRUE (near (pixel, row.expected)) << describe (pixel) << " instead of " << describe (row.expected);
}

INSTANTIATE_TEST_SUITE_P (Colours, KelsinColourTest, testing::ValuesIn (colourCases),
                          [] (const testing::TestParamInfo<ColourCase>& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (KelsinSceneTest, ARepeatedSliceIsDrawnOnce)
{
    // Over the original with blending, a strip drawn twice would add up: 0.4 once, 0.6 twice.
    auto stage = settledStage (false, black);
    // Over the black input, a white strip at brightness 0.4 shows 0.4 × 255 = 102 in each colour
    // channel when drawn once.
    auto& plugin = stage->getPlugin();
    plugin.setParameter (showOriginalParam, 1.0f);
    plugin.setParameter (brtParam, 0.4f);
    plugin.setParameter (alphaParam, 0.5f);
    const auto pixel = stage->pixelAt (stage->renderPixels(), 9, 16);
    EXPECT_TRUE (near (pixel, { 102, 102, 102, 255 })) << describe (pixel);
}

TEST_F (KelsinSceneTest, ShowOriginalDrawsTheInputUnderneath)
{
    const Rgba inputColour { 30, 60, 90, 255 };
    auto stage = settledStage (false, [&] (unsigned int, unsigned int) { return inputColour; });
    auto& plugin = stage->getPlugin();

    // (60, 40) lies outside every slice: the plain and reversed ones end at x 32 and the masked
    // one at y 24.
    EXPECT_EQ (stage->pixelAt (stage->renderPixels(), 60, 40), dark) << "off: the frame is not touched outside the strips";
    plugin.setParameter (showOriginalParam, 1.0f);
    const auto pixels = stage->renderPixels();
    EXPECT_EQ (stage->pixelAt (pixels, 60, 40), inputColour);
    EXPECT_TRUE (near (stage->pixelAt (pixels, 9, 16), lit));
    EXPECT_TRUE (plugin.stateErrors().empty()) << plugin.stateErrors().front();

    // With "Show Original" on, a frame without an input must fail; with it off, the same frame
    // succeeds.
    EXPECT_EQ (stage->renderWithoutInput(), FF_FAIL) << "the original needs an input";
    plugin.setParameter (showOriginalParam, 0.0f);
    EXPECT_EQ (stage->renderWithoutInput(), FF_SUCCESS);
}

TEST_F (KelsinSceneTest, StripsFollowTheViewportAfterResize)
{
    auto stage = settledStage (true);
    // At double size, a strip scaled with the viewport would start at x 16: (9, 16) would be dark
    // and (20, 16) lit, the opposite of what is checked.
    ASSERT_EQ (stage->resize (2 * width, 2 * height), FF_SUCCESS);
    const auto pixels = stage->renderPixels();
    EXPECT_TRUE (near (stage->pixelAt (pixels, 9, 16), lit)) << "the strip stays at its composition pixels";
    EXPECT_EQ (stage->pixelAt (pixels, 20, 16), dark);
}

TEST_F (KelsinSceneTest, AnEmptyViewDrawsNothing)
{
    auto stage = settledStage (true);
    // Option 1 is "Empty".
    stage->getPlugin().setParameter (viewParam, 1.0f);
    for (const auto& pixel : stage->renderPixels())
        ASSERT_EQ (pixel, dark);
}

TEST_F (KelsinSceneTest, AnimateSwapsTheVisibleControlsInOneFrame)
{
    auto stage = settledStage (true);
    auto& plugin = stage->getPlugin();
    auto& library = stage->getLibrary();
    // Events from settling are drained, so only those caused by each "Animate" change are counted.
    plugin.takeEvents();

    for (const bool animated : { true, false })
    {
        plugin.setParameter (animateParam, animated ? 1.0f : 0.0f);
        stage->render();
        std::vector<unsigned int> changed;
        for (const auto& event : plugin.takeEvents())
            if ((event.eventFlags & FF_EVENT_FLAG_VISIBILITY) != 0)
                changed.push_back (event.ParameterNumber);
        // The order of events is not fixed, so the parameter numbers are sorted before comparing.
        std::sort (changed.begin(), changed.end());
        // Exactly eight parameters change visibility: "Feather" and the seven dash controls at 8
        // to 14, each reported once in the same frame.
        EXPECT_EQ (changed, (std::vector<unsigned int> { featherParam, 8, 9, 10, 11, 12, 13, 14 }));
        EXPECT_EQ (library.parameterVisible (featherParam, plugin.id()), ! animated);
        for (unsigned int i = phaseParam; i <= flipParam; ++i)
            EXPECT_EQ (library.parameterVisible (i, plugin.id()), animated) << "parameter " << i;

        // A second frame with no parameter change must raise no visibility event.
        stage->render();
        EXPECT_TRUE (plugin.takeEvents().empty()) << "no change, no event";
    }
}

TEST_F (KelsinSceneTest, DashesOfLengthZeroAreDark)
{
    auto stage = settledStage (true);
    // Zero-length dashes leave every pixel of the frame dark, not just the strip.
    stage->getPlugin().setParameter (animateParam, 1.0f);
    stage->getPlugin().setParameter (lengthParam, 0.0f);
    for (const auto& pixel : stage->renderPixels())
        ASSERT_EQ (pixel, dark) << describe (pixel);

    stage->getPlugin().setParameter (lengthParam, 1.0f);
    const auto pixels = stage->renderPixels();
    EXPECT_TRUE (std::any_of (pixels.begin(), pixels.end(), [] (Rgba pixel) { return pixel.r > 100; })) << "a whole-length dash shows";
}

//==============================================================================
/** Four slices in one row of a 128 × 32 composition: the outer two form mirror pair 0, the inner
    two pair 1; the first two lie left of the middle. Each row names the dash brightness at two
    points of each slice's top edge, 6 pixels left and right of its top centre: a dash of half the
    outline runs towards one of them. */
struct DirectionCase
{
    const char* name;
    bool oddEven, flip;
    std::array<bool, 4> leftBright; // per slice; the right point is always the other way
};

const DirectionCase directionCases[] = {
    // Slices left of the middle run mirrored to those right of it.
    { "AllEven", false, false, { false, false, true, true } },
    // The inner pair reverses.
    { "OddEvenReversesTheInnerPair", true, false, { false, true, false, true } },
    { "FlipReversesAll", false, true, { true, true, false, false } },
    { "FlipAndOddEven", true, true, { true, false, true, false } },
};

void PrintTo (const DirectionCase& row, std::ostream* out)
{
    *out << row.name;
}

class KelsinDirectionTest : public testing::TestWithParam<DirectionCase>
{
protected:
    void SetUp() override
    {
        std::vector<juce::ValueTree> slices;
        // Four 24 × 24 slices at x 4, 36, 68 and 100, y 4 to 28. The middle of the 128-wide
        // composition is x 64, so slices 0 and 1 lie left of it.
        for (int i = 0; i < 4; ++i)
            slices.push_back (ExchangeFiles::slice (301 + i, ExchangeFiles::rectPath ({ 4.0f + 32.0f * static_cast<float> (i), 4, 24, 24 })));
        ExchangeFiles::write (ExchangeFiles::slices (slices), "slices");
        ExchangeFiles::write (ExchangeFiles::views ({ ExchangeFiles::view ("Row", "21", { 301, 302, 303, 304 }) }), "views");
    }

    TemporaryHome home;
};

TEST_P (KelsinDirectionTest, DashesRunTheWayTheSwitchesSay)
{
    const auto& row = GetParam();
    ViewStage stage (VANTOR_PLUGIN_FXKELSIN, 128, 32, {});
    auto& plugin = stage.getPlugin();
    plugin.setParameter (widthParam, 4.0f);
    // Waits until (5, 16), one column inside slice 0's left edge, is lit, meaning the files were
    // read.
    ASSERT_TRUE (stage.renderUntil ([&] (const auto& pixels) { return stage.pixelAt (pixels, 5, 16) != dark; }));

    plugin.setParameter (animateParam, 1.0f);
    plugin.setParameter (lengthParam, 0.5f);
    // Count 1 with length 0.5 gives one dash over half of each outline, so one probe is lit and
    // the other dark.
    plugin.setParameter (countParam, 1.0f);
    plugin.setParameter (oddEvenParam, row.oddEven ? 1.0f : 0.0f);
    plugin.setParameter (flipParam, row.flip ? 1.0f : 0.0f);
    const auto pixels = stage.renderPixels();
    for (unsigned int i = 0; i < 4; ++i)
    {
        // Slice i spans x 4 + 32i to 28 + 32i, centred at 16 + 32i. Row 6 is two rows inside the
        // top edge at y 4, within the 4-pixel strip. For slice 0 the probes are x 10 and 22.
        const unsigned int topCentre = 16 + 32 * i;
        const int left = stage.pixelAt (pixels, topCentre - 6, 6).r, right = stage.pixelAt (pixels, topCentre + 6, 6).r;
        // The bright probe must exceed 150 and the dim one stay under 40.
        const int bright = row.leftBright[i] ? left : right, dim = row.leftBright[i] ? right : left;
        EXPECT_GT (bright, 150) << "slice " << i << " (left " << left << ", right " << right << ")";
        EXPECT_LT (dim, 40) << "slice " << i << " (left " << left << ", right " << right << ")";
    }
}

INSTANTIATE_TEST_SUITE_P (Switches, KelsinDirectionTest, testing::ValuesIn (directionCases),
                          [] (const testing::TestParamInfo<DirectionCase>& info) { return std::string (info.param.name); });
} // namespace
