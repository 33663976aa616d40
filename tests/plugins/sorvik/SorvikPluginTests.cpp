// The colour sampler in the headless host, on exchange files written for each test: the centre,
// average and blend samples in colour and luminance, an empty view, and what the host sees.

#include "ExchangeFiles.h"
#include "ParameterDescription.h"
#include "PluginDescription.h"
#include "TemporaryHome.h"
#include "ViewStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantor;

namespace
{
constexpr unsigned int size = 64;
constexpr unsigned int viewParam = 0, sampleModeParam = 1, colorModeParam = 2;
constexpr float center = 0.0f, average = 1.0f, blend = 2.0f, colour = 0.0f, luminance = 1.0f;

/** Red grows with the square of x, green in proportion to y: the mean of five samples differs from
    the sample at their centre. */
Rgba inputAt (unsigned int x, unsigned int y)
{
    return { static_cast<std::uint8_t> (x * x / 16), static_cast<std::uint8_t> (y * 4), 100, 255 };
}

/** One 32 × 32 slice whose corners lie on the texel centres (8, 8), (40, 8), (40, 40) and (8, 40). */
void writeScene()
{
    ExchangeFiles::write (ExchangeFiles::slices ({ ExchangeFiles::slice (501, ExchangeFiles::rectPath ({ 8.5f, 8.5f, 32, 32 })) }),
                          "slices");
    ExchangeFiles::write (ExchangeFiles::views ({ ExchangeFiles::view ("One", "41", { 501 }), ExchangeFiles::view ("None", "42", {}) }),
                          "views");
}

Rgba mean (std::initializer_list<Rgba> colours)
{
    int r = 0, g = 0, b = 0, a = 0;
    for (const auto& c : colours)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
    }
    const auto n = static_cast<int> (colours.size());
    return { static_cast<std::uint8_t> (r / n), static_cast<std::uint8_t> (g / n), static_cast<std::uint8_t> (b / n),
             static_cast<std::uint8_t> (a / n) };
}

Rgba grey (Rgba c)
{
    const auto level = static_cast<std::uint8_t> (std::lround ((c.r + c.g + c.b) / 3.0));
    return { level, level, level, level };
}

const Rgba topLeft = inputAt (8, 8), topRight = inputAt (40, 8), bottomRight = inputAt (40, 40), bottomLeft = inputAt (8, 40),
           middle = inputAt (24, 24);

class SorvikTest : public testing::Test
{
protected:
    void SetUp() override
    {
        writeScene();
        stage = std::make_unique<ViewStage> (VANTOR_PLUGIN_FXSORVIK, size, size, inputAt);
        ASSERT_TRUE (stage->renderUntil ([&] (const auto& pixels) { return stage->pixelAt (pixels, 24, 24).a != 0; }))
            << "the slice was never read";
    }

    Rgba pixelAfter (float sampleMode, float colorMode, unsigned int x, unsigned int y)
    {
        stage->getPlugin().setParameter (sampleModeParam, sampleMode);
        stage->getPlugin().setParameter (colorModeParam, colorMode);
        return stage->pixelAt (stage->renderPixels(), x, y);
    }

    TemporaryHome home;
    std::unique_ptr<ViewStage> stage;
};

struct SampleCase
{
    const char* name;
    float sampleMode, colorMode;
    unsigned int x, y;
    Rgba expected;
    int tolerance;
};

const SampleCase sampleCases[] = {
    // The whole slice takes the colour under the middle of its diagonal.
    { "CenterNearACorner", center, colour, 10, 10, middle, 1 },
    { "CenterNearTheOppositeCorner", center, colour, 38, 38, middle, 1 },
    { "AverageOfCornersAndCentre", average, colour, 12, 30, mean ({ topLeft, topRight, middle, bottomRight, bottomLeft }), 2 },
    // Each corner of the slice shows the colour under it; the middle the mean of the four.
    { "BlendAtTheTopLeft", blend, colour, 9, 9, topLeft, 8 },
    { "BlendAtTheTopRight", blend, colour, 39, 9, topRight, 8 },
    { "BlendAtTheBottomRight", blend, colour, 39, 39, bottomRight, 8 },
    { "BlendAtTheBottomLeft", blend, colour, 9, 39, bottomLeft, 8 },
    { "BlendInTheMiddle", blend, colour, 24, 24, mean ({ topLeft, topRight, bottomRight, bottomLeft }), 3 },
    // Luminance: the mean of red, green and blue in every channel, alpha too.
    { "CenterLuminance", center, luminance, 20, 20, grey (middle), 1 },
    { "AverageLuminance", average, luminance, 20, 20, grey (mean ({ topLeft, topRight, middle, bottomRight, bottomLeft })), 2 },
    { "OutsideTheSliceIsCleared", blend, colour, 50, 50, { 0, 0, 0, 0 }, 0 },
};

void PrintTo (const SampleCase& row, std::ostream* out)
{
    *out << row.name;
}

class SorvikSampleTest : public SorvikTest, public testing::WithParamInterface<SampleCase>
{
};

TEST_P (SorvikSampleTest, FillsTheSliceAsTheModesSay)
{
    const auto& row = GetParam();
    const auto pixel = pixelAfter (row.sampleMode, row.colorMode, row.x, row.y);
    EXPECT_TRUE (near (pixel, row.expected, row.tolerance)) << describe (pixel) << " instead of " << describe (row.expected);
    EXPECT_TRUE (stage->getPlugin().stateErrors().empty()) << stage->getPlugin().stateErrors().front();
}

INSTANTIATE_TEST_SUITE_P (Modes, SorvikSampleTest, testing::ValuesIn (sampleCases),
                          [] (const testing::TestParamInfo<SampleCase>& info) { return std::string (info.param.name); });

TEST_F (SorvikTest, BlendIsASmoothGradient)
{
    stage->getPlugin().setParameter (sampleModeParam, blend);
    const auto pixels = stage->renderPixels();
    for (unsigned int x = 10; x < 39; ++x)
    {
        const auto left = stage->pixelAt (pixels, x, 20), right = stage->pixelAt (pixels, x + 1, 20);
        EXPECT_LE (left.r, right.r) << "red grows to the right at x " << x;
        EXPECT_LE (std::abs (left.r - right.r), 6) << "no step at x " << x;
    }
}

TEST (SorvikLuminance, OfPureRedIsAThirdEverywhere)
{
    TemporaryHome home;
    writeScene();
    ViewStage stage (VANTOR_PLUGIN_FXSORVIK, size, size, [] (unsigned int, unsigned int) { return Rgba { 255, 0, 0, 255 }; });
    stage.getPlugin().setParameter (colorModeParam, luminance);
    ASSERT_TRUE (stage.renderUntil ([&] (const auto& pixels) { return stage.pixelAt (pixels, 24, 24).a != 0; }));
    EXPECT_TRUE (near (stage.pixelAt (stage.renderPixels(), 24, 24), { 85, 85, 85, 85 }, 1));
}

TEST_F (SorvikTest, AnEmptyViewClearsTheFrame)
{
    stage->getPlugin().setParameter (viewParam, 1.0f);
    stage->getTarget().clear ({ 9, 9, 9, 9 });
    for (const auto& pixel : stage->renderPixels (false))
        ASSERT_EQ (pixel, (Rgba { 0, 0, 0, 0 }));
}

TEST_F (SorvikTest, FollowsTheViewportAfterResize)
{
    // Slices are placed in composition pixels: a wider viewport keeps the slice where it was, and
    // it samples where it lies in the composition, here half-way across the unchanged input.
    ASSERT_EQ (stage->resize (2 * size, size), FF_SUCCESS);
    const auto pixels = stage->renderPixels();
    EXPECT_TRUE (near (stage->pixelAt (pixels, 24, 24), inputAt (12, 24), 1)) << describe (stage->pixelAt (pixels, 24, 24));
    EXPECT_EQ (stage->pixelAt (pixels, 100, 24), (Rgba { 0, 0, 0, 0 }));
}

TEST_F (SorvikTest, FailsAFrameWithoutItsInput)
{
    EXPECT_EQ (stage->renderWithoutInput(), FF_FAIL);
}

TEST (SorvikRegistration, DescribesItselfAndItsParameters)
{
    TemporaryHome home;
    HeadlessGLContext::get();
    const PluginLibrary library (VANTOR_PLUGIN_FXSORVIK);
    PluginDescription { "KQ22", "Sorvik", FF_EFFECT, 1, 3, 1, "Sample pixels to slices", 1 }.expectMatches (library);
    const std::vector<ParameterDescription> parameters {
        { "View", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "No Options Found" } },
        { "Sample Mode", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "Center", "Average", "Blend" } },
        { "Color Mode", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "Color", "Luminance" } },
    };
    ParameterDescription::expectAll (library, parameters);
}
} // namespace
