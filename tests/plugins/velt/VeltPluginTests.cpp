// FxVelt's pixels: the destination multiplied by the source (or its inverse), crossfaded by
// "Opacity" from the destination through the product to the source.

#include "HeadlessGLContext.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// The image is 64 by 48, so the largest channel values below stay inside a byte: x * 4 reaches 252
// at x = 63, and y * 5 reaches 235 at y = 47.
constexpr unsigned int width = 64, height = 48;

Rgba destinationAt (unsigned int x, unsigned int y)
{
    // The destination is fully opaque with a fixed blue of 100, so red and green vary across the
    // image while alpha stays at 255.
    return { static_cast<std::uint8_t> (x * 4), static_cast<std::uint8_t> (y * 5), 100, 255 };
}

Rgba sourceAt (unsigned int x, unsigned int y)
{
    // Source red falls from 255 at x = 0 to 3 at x = 63 while destination red rises, and source
    // alpha is 200, so the alpha channel goes through the blend as well.
    return { static_cast<std::uint8_t> (255 - x * 4), 128, static_cast<std::uint8_t> (y * 5), 200 };
}

/** The blend for one channel, in 0 .. 1. */
float expectedChannel (float dst, float src, float opacity, bool invert)
{
    // Invert multiplies by the source's complement, so a white source gives zero instead of
    // leaving the destination.
    const float blend = invert ? dst * (1.0f - src) : dst * src;
    // The first half of the opacity range drives this weight from 0 to 1, and it stays at 1
    // afterwards; at opacity 0.25 it is 0.5, so the result lies halfway from destination to
    // product.
    const float left = std::min (1.0f, opacity * 2.0f);
    // This weight stays 0 up to opacity 0.5 and reaches 1 at opacity 1; at 0.75 it is 0.5, so the
    // result lies halfway from the product to the source.
    const float right = std::max (0.0f, (opacity - 0.5f) * 2.0f);
    const float mixed = dst + (blend - dst) * left;
    // At opacity 0.5 both weights give the bare product, and at 1.0 the mix lands exactly on the
    // source.
    return mixed + (src - mixed) * right;
}

// The name becomes the generated test's suffix through the lambda in INSTANTIATE_TEST_SUITE_P.
struct VeltCase
{
    const char* name;
    float opacity;
    bool invert;
};

class VeltPixelTest : public testing::TestWithParam<VeltCase>
{
protected:
    // Members are built in declaration order, so the GL context exists before the library, the
    // render target and the textures are created.
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    PluginLibrary library { VANTOR_PLUGIN_FXVELT };
    RenderTarget target { width, height };
    // Different allocations for the two inputs: each must be read through its own used fraction.
    HostTexture destination { width, height, 128, 64, destinationAt };
    // The 64 by 48 image fills 0.5 by 0.75 of the destination's allocation but 0.8 by 0.96 of the
    // source's.
    HostTexture source { width, height, 80, 50, sourceAt };
};

TEST_P (VeltPixelTest, FollowsTheBlendFormula)
{
    const auto& row = GetParam();
    // Parameter 0 is Opacity and 1 is Invert, matching the metadata test below; the boolean is
    // passed as 0 or 1.
    HostedPlugin plugin (library, target.viewport());
    plugin.setParameter (0, row.opacity);
    plugin.setParameter (1, row.invert ? 1.0f : 0.0f);
    // The destination goes first and the source second, the order expectedChannel assumes.
    ASSERT_EQ (plugin.process (target, { destination.description(), source.description() }), FF_SUCCESS);

    // Pixels come back row-major, so pixel x, y is at y * width + x.
    const auto pixels = target.read();
    int mismatches = 0;
    for (unsigned int y = 0; y < height; ++y)
    {
        for (unsigned int x = 0; x < width; ++x)
        {
            const auto d = destinationAt (x, y);
            const auto s = sourceAt (x, y);
            const auto got = pixels[y * width + x];
            // The three arrays let one loop compare r, g, b and a alike.
            const std::uint8_t dst[] = { d.r, d.g, d.b, d.a }, src[] = { s.r, s.g, s.b, s.a }, out[] = { got.r, got.g, got.b, got.a };
            for (int c = 0; c < 4; ++c)
            {
                // Bytes are scaled to 0..1 for the formula, and the result is scaled back to
                // 0..255 to compare against the byte read.
                const float expected = expectedChannel (dst[c] / 255.0f, src[c] / 255.0f, row.opacity, row.invert) * 255.0f;
                // A tolerance of 1.5 levels absorbs 8-bit rounding; every out-of-tolerance channel
                // is counted, but only the first five produce a message.
                if (std::abs (expected - out[c]) > 1.5f && mismatches++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << int (out[c]) << " != " << expected;
            }
        }
    }
    EXPECT_EQ (mismatches, 0);
    // The streamed message is only evaluated when the check fails, so front() is only called on a
    // non-empty list.
    EXPECT_TRUE (plugin.stateErrors().empty()) << plugin.stateErrors().front();
}

// At opacity 0 the result is the destination whatever Invert is, which is why no inverted zero
// case is listed.
INSTANTIATE_TEST_SUITE_P (Opacities, VeltPixelTest,
                          testing::Values (VeltCase { "DestinationOnly", 0.0f, false },
                                           VeltCase { "QuarterWay", 0.25f, false },
                                           VeltCase { "Product", 0.5f, false },
                                           VeltCase { "ThreeQuarters", 0.75f, false },
                                           VeltCase { "SourceOnly", 1.0f, false },
                                           VeltCase { "InvertedQuarterWay", 0.25f, true },
                                           VeltCase { "InvertedProduct", 0.5f, true },
                                           VeltCase { "InvertedThreeQuarters", 0.75f, true },
                                           VeltCase { "InvertedSourceOnly", 1.0f, true }),
                          [] (const auto& info) { return std::string (info.param.name); });

// One solid source colour and the single pixel that half opacity must produce from the solid
// destination.
struct UniformCase
{
    const char* name;
    Rgba source;
    bool invert;
    Rgba expected;
};

class VeltUniformSourceTest : public testing::TestWithParam<UniformCase>
{
protected:
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    PluginLibrary library { VANTOR_PLUGIN_FXVELT };
    RenderTarget target { 8, 8 };
};

// At opacity 0.5 the output is the plain product: white times 200,100,50,255 gives the destination
// back, inverted white gives 0 in every channel including alpha, and a black source gives 0.
TEST_P (VeltUniformSourceTest, AtHalfOpacity)
{
    const auto& row = GetParam();
    // The 8 by 8 image sits in a 16 by 16 allocation, so this test also reads through a used
    // fraction.
    HostTexture destination (8, 8, 16, 16, Rgba { 200, 100, 50, 255 });
    HostTexture source (8, 8, 16, 16, row.source);
    HostedPlugin plugin (library, target.viewport());
    plugin.setParameter (0, 0.5f);
    plugin.setParameter (1, row.invert ? 1.0f : 0.0f);
    ASSERT_EQ (plugin.process (target, { destination.description(), source.description() }), FF_SUCCESS);
    // Every pixel is uniform, so the centre pixel stands for the whole frame.
    EXPECT_EQ (target.pixel (4, 4), row.expected);
}

INSTANTIATE_TEST_SUITE_P (Edges, VeltUniformSourceTest,
                          testing::Values (UniformCase { "WhiteLeavesDestination", { 255, 255, 255, 255 }, false, { 200, 100, 50, 255 } },
                                           UniformCase { "InvertedWhiteGivesTransparentBlack", { 255, 255, 255, 255 }, true, { 0, 0, 0, 0 } },
                                           UniformCase { "BlackGivesTransparentBlack", { 0, 0, 0, 0 }, false, { 0, 0, 0, 0 } }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (VeltPlugin, IsAMixerWithOpacityAndInvert)
{
    PluginLibrary library (VANTOR_PLUGIN_FXVELT);
    EXPECT_EQ (library.uniqueId(), "KQ33");
    EXPECT_EQ (library.name(), "Velt");
    EXPECT_EQ (library.info().PluginType, FF_MIXER);
    EXPECT_EQ (library.info().APIMajorVersion, 2u);
    EXPECT_EQ (library.info().APIMinorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMajorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMinorVersion, 0u);
    EXPECT_STREQ (library.extendedInfo().Description, "");
    // Minimum and maximum input frames are both 2, so a frame needs exactly a destination and a
    // source.
    EXPECT_EQ (library.capability (FF_CAP_MINIMUM_INPUT_FRAMES), 2u);
    EXPECT_EQ (library.capability (FF_CAP_MAXIMUM_INPUT_FRAMES), 2u);
    ASSERT_EQ (library.numParameters(), 2u);
    EXPECT_EQ (library.parameterName (0), "Opacity");
    EXPECT_EQ (library.parameterType (0), FF_TYPE_STANDARD);
    EXPECT_FLOAT_EQ (library.parameterDefault (0), 0.0f);
    EXPECT_EQ (library.parameterName (1), "Invert");
    EXPECT_EQ (library.parameterType (1), FF_TYPE_BOOLEAN);
    EXPECT_FLOAT_EQ (library.parameterDefault (1), 0.0f);
}

TEST (VeltPlugin, FailsAFrameWithoutBothInputs)
{
    // Called only to create the shared GL context before the library and target are built; the
    // reference it returns is not needed.
    HeadlessGLContext::get();
    PluginLibrary library (VANTOR_PLUGIN_FXVELT);
    RenderTarget target (8, 8);
    HostTexture destination (8, 8, 8, 8, Rgba { 1, 2, 3, 4 });
    HostedPlugin plugin (library, target.viewport());
    // A missing second input and a null second input must both fail the frame.
    EXPECT_EQ (plugin.process (target, { destination.description() }), FF_FAIL);
    EXPECT_EQ (plugin.process (target, { destination.description(), nullptr }), FF_FAIL);
}
} // namespace
