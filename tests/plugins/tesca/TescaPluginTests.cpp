// FxTesca in the headless host: registration, the wipe factor of each slice read back from its
// pixels (direction by side and shape, timing of steps with overlap and loops, flips), a zero
// "Length", and the "Step" display.

#include "ExchangeFiles.h"
#include "PluginStage.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <map>

using namespace vantor;

namespace
{
constexpr unsigned int width = 64, height = 48;

enum Param : unsigned int
{
    scalingParam,
    sequenceParam,
    stepParam,
    lengthParam,
    overlapParam,
    loopsParam,
    flipParam,
    oddEvenParam,
    swapParam
};

// The composition's vertical middle is x = 32.
enum Slice : juce::int64
{
    rightWide = 1,  // wipes from its inner (left) edge
    leftWide,       // its mirror, from its inner (right) edge
    middleWide,     // centred: from its middle outwards
    tall,           // along its height
    square,         // not wider than tall: along its height
    turned          // drawn tall, but a wide rect turned a quarter: along its own width
};

const std::map<juce::int64, juce::Rectangle<float>> areas {
    { rightWide, { 40, 4, 20, 8 } }, { leftWide, { 4, 4, 20, 8 } }, { middleWide, { 22, 16, 20, 8 } },
    { tall, { 50, 20, 8, 20 } },     { square, { 4, 30, 10, 10 } }, { turned, { 34, 28, 8, 20 } },
};

void writeScene()
{
    std::vector<juce::ValueTree> slices;
    for (const auto& [uid, area] : areas)
        slices.push_back (ExchangeFiles::slice (uid, ExchangeFiles::rectPath (area), uid == turned ? juce::MathConstants<float>::halfPi : 0.0f));
    ExchangeFiles::write (ExchangeFiles::slices (slices), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({
                              ExchangeFiles::sequence ("Together", 1, { { rightWide, leftWide, middleWide, tall, square, turned } }),
                              ExchangeFiles::sequence ("Four", 2, { { rightWide }, { leftWide }, { tall }, { square } }),
                              ExchangeFiles::sequence ("Five", 3, { {}, {}, {}, {}, {} }),
                              ExchangeFiles::sequence ("Empty", 4, {}),
                          }),
                          "sequences");
}

struct Settings
{
    float sequence = 0, step = 0.5f, length = 1, overlap = 0, loops = 1;
    bool flip = false, oddEven = false, swap = false;

    void applyTo (HostedPlugin& plugin) const
    {
        const std::pair<Param, float> values[] = { { sequenceParam, sequence }, { stepParam, step }, { lengthParam, length },
                                                   { overlapParam, overlap },   { loopsParam, loops }, { flipParam, flip ? 1.0f : 0.0f },
                                                   { oddEvenParam, oddEven ? 1.0f : 0.0f }, { swapParam, swap ? 1.0f : 0.0f } };
        for (const auto& [index, value] : values)
            plugin.setParameter (index, value);
    }
};

/** The wipe factor expected at a point of a slice, the point as fractions of the slice's rect
    (at pixel centres; y from the rect's top in the setup, which is row 0 upwards here). */
struct Sample
{
    Slice slice;
    float fx, fy;
    float wipe;
};

struct WipeCase
{
    const char* name;
    Settings settings;
    std::vector<Sample> samples;
};

void PrintTo (const WipeCase& row, std::ostream* out)
{
    *out << row.name;
}

// Fractions at pixel centres: 20 wide: 0.125, 0.375, 0.625, 0.875; 8 high: 0.1875, 0.8125;
// 10 wide: 0.25, 0.75.
const WipeCase wipeCases[] = {
    // Halfway through a step (phase 0, "Length" 1) a slice shows its wipe coordinate itself.
    { "HalfwayShowsTheWipeCoordinate",
      {},
      { { rightWide, 0.125f, 0.5f, 0.125f }, { rightWide, 0.875f, 0.5f, 0.875f }, { leftWide, 0.125f, 0.5f, 0.875f },
        { leftWide, 0.875f, 0.5f, 0.125f }, { middleWide, 0.125f, 0.5f, 0.75f }, { middleWide, 0.875f, 0.5f, 0.75f },
        { middleWide, 0.375f, 0.5f, 0.25f }, { tall, 0.5f, 0.125f, 0.875f }, { tall, 0.5f, 0.875f, 0.125f },
        { square, 0.25f, 0.25f, 0.75f }, { square, 0.75f, 0.25f, 0.75f } } },
    // Turned upright the rect is wide and right of the middle: its wipe runs along its own width,
    // which is up the composition, the other way round from the unturned tall slice.
    { "ATurnedSliceWipesAlongItsOwnLongerSide",
      {},
      { { turned, 0.5f, 0.125f, 0.125f }, { turned, 0.5f, 0.875f, 0.875f }, { tall, 0.5f, 0.125f, 0.875f } } },
    // A quarter in, the edge is a quarter across from the inner side, lit 1 there falling behind.
    { "AQuarterInTheEdgeLeadsFromTheInnerSide",
      { 0, 0.25f },
      { { rightWide, 0.125f, 0.5f, 0.625f }, { rightWide, 0.375f, 0.5f, 0.875f }, { rightWide, 0.625f, 0.5f, 0.0f },
        { leftWide, 0.875f, 0.5f, 0.625f }, { leftWide, 0.125f, 0.5f, 0.0f } } },
    // A shorter "Length" narrows the band: lit only where twice the coordinate is below 1.
    { "HalfLengthNarrowsTheBand",
      { 0, 0.5f, 0.5f },
      { { rightWide, 0.125f, 0.5f, 0.25f }, { rightWide, 0.375f, 0.5f, 0.75f }, { rightWide, 0.625f, 0.5f, 0.0f } } },
    { "FlipReversesEveryWipe",
      { 0, 0.5f, 1, 0, 1, true },
      { { rightWide, 0.125f, 0.5f, 0.875f }, { leftWide, 0.125f, 0.5f, 0.125f }, { tall, 0.5f, 0.125f, 0.125f } } },
    // Swapped, wide slices wipe along their height, the square and the tall slice along their width.
    { "SwapTurnsToTheShorterSide",
      { 0, 0.5f, 1, 0, 1, false, false, true },
      { { rightWide, 0.5f, 0.1875f, 0.8125f }, { rightWide, 0.5f, 0.8125f, 0.1875f }, { square, 0.25f, 0.5f, 0.75f },
        { square, 0.75f, 0.5f, 0.25f }, { tall, 0.8125f, 0.5f, 0.8125f } } },
    // "Overlap" 0 with 4 steps: a span of 4, and step 2 runs while the time is from 2 to 3.
    { "StepsFollowEachOther",
      { 1, 2.5f / 4.0f },
      { { tall, 0.5f, 0.125f, 0.875f }, { rightWide, 0.875f, 0.5f, 0.0f }, { leftWide, 0.125f, 0.5f, 0.0f }, { square, 0.25f, 0.25f, 0.0f } } },
    // "Loops" 2: the loop time is 2, so step 0 plays again from time 2 while step 2 plays.
    { "LoopsPlayEachStepAgain",
      { 1, 2.5f / 4.0f, 1, 0, 2 },
      { { rightWide, 0.875f, 0.5f, 0.875f }, { tall, 0.5f, 0.125f, 0.875f }, { leftWide, 0.125f, 0.5f, 0.0f }, { square, 0.25f, 0.25f, 0.0f } } },
    { "FullOverlapRunsEveryStepTogether",
      { 1, 0.5f, 1, 1 },
      { { rightWide, 0.875f, 0.5f, 0.875f }, { leftWide, 0.125f, 0.5f, 0.875f }, { tall, 0.5f, 0.125f, 0.875f }, { square, 0.25f, 0.25f, 0.75f } } },
    // "Odd/Even" reverses the odd steps (1 and 3) only.
    { "OddEvenReversesOddSteps",
      { 1, 0.5f, 1, 1, 1, false, true },
      { { rightWide, 0.875f, 0.5f, 0.875f }, { leftWide, 0.125f, 0.5f, 0.125f }, { tall, 0.5f, 0.125f, 0.875f }, { square, 0.25f, 0.25f, 0.25f } } },
    // Both flips cancel on odd steps and reverse the even ones.
    { "FlipAndOddEvenCancelOnOddSteps",
      { 1, 0.5f, 1, 1, 1, true, true },
      { { rightWide, 0.875f, 0.5f, 0.125f }, { leftWide, 0.125f, 0.5f, 0.875f }, { tall, 0.5f, 0.125f, 0.125f }, { square, 0.25f, 0.25f, 0.75f } } },
};

class TescaTest : public testing::Test
{
protected:
    void SetUp() override { writeScene(); }

    /** Waits until both files are read: the first sequence halfway lights the right slice. */
    void settle (PluginStage& stage)
    {
        Settings().applyTo (stage.getPlugin());
        ASSERT_TRUE (stage.renderUntil ([&] (const std::vector<Rgba>& pixels) { return wipeAt (stage, pixels, { rightWide, 0.875f, 0.5f, 0 }) > 0.8f; }))
            << "the exchange files were never read";
    }

    static float wipeAt (const PluginStage& stage, const std::vector<Rgba>& pixels, const Sample& sample)
    {
        const auto& area = areas.at (sample.slice);
        const auto x = static_cast<unsigned int> (area.getX() + area.getWidth() * sample.fx);
        const auto y = static_cast<unsigned int> (area.getY() + area.getHeight() * sample.fy);
        return stage.opacityOf (stage.pixelAt (pixels, x, y));
    }

    TemporaryHome home;
    HeadlessGLContext& gl { HeadlessGLContext::get() };
};

class TescaWipeTest : public TescaTest, public testing::WithParamInterface<WipeCase>
{
};

TEST_P (TescaWipeTest, EachSliceShowsItsWipeFactor)
{
    const auto& row = GetParam();
    PluginStage stage (VANTOR_PLUGIN_FXTESCA, PluginStage::Build::effect, width, height);
    ASSERT_NO_FATAL_FAILURE (settle (stage));

    row.settings.applyTo (stage.getPlugin());
    const auto pixels = stage.renderPixels();
    for (const auto& sample : row.samples)
        EXPECT_NEAR (wipeAt (stage, pixels, sample), sample.wipe, 0.02f)
            << "slice " << sample.slice << " at " << sample.fx << ", " << sample.fy;
    EXPECT_TRUE (stage.getPlugin().stateErrors().empty()) << stage.getPlugin().stateErrors().front();
}

INSTANTIATE_TEST_SUITE_P (Wipes, TescaWipeTest, testing::ValuesIn (wipeCases), [] (const auto& info) { return std::string (info.param.name); });

// "Scaling": "Mask" shows the input under the slice, "Fill" the whole input over the slice's rect.
Rgba gradientAt (unsigned int x, unsigned int y)
{
    return { static_cast<std::uint8_t> (x * 3), static_cast<std::uint8_t> (y * 5), 90, 255 };
}

struct ScalingCase
{
    const char* name;
    float scaling;
    float fx, fy;                      // a point of the right wide slice, at a pixel centre
    juce::Point<float> inputPoint;     // the input point it shows
};

void PrintTo (const ScalingCase& row, std::ostream* out)
{
    *out << row.name;
}

const ScalingCase scalingCases[] = {
    { "MaskShowsTheInputUnderTheSlice", 0, 0.875f, 0.4375f, { 57.5f, 7.5f } },
    { "FillStretchesTheInputOverTheSlice", 1, 0.875f, 0.4375f, { 56.0f, 21.0f } },
    { "FillNearTheInnerEdge", 1, 0.375f, 0.8125f, { 24.0f, 39.0f } },
};

class TescaScalingTest : public TescaTest, public testing::WithParamInterface<ScalingCase>
{
};

TEST_P (TescaScalingTest, ShowsTheInputAsTheOptionSaysTimesTheWipe)
{
    const auto& row = GetParam();
    PluginStage stage (VANTOR_PLUGIN_FXTESCA, PluginStage::Build::effect, width, height);
    ASSERT_NO_FATAL_FAILURE (settle (stage));
    Settings().applyTo (stage.getPlugin());
    stage.getPlugin().setParameter (scalingParam, row.scaling);

    HostTexture gradient (width, height, 128, 64, gradientAt);
    ASSERT_EQ (stage.getPlugin().process (stage.getTarget(), { gradient.description() }), FF_SUCCESS);
    const auto& area = areas.at (rightWide);
    const auto got = stage.getTarget().pixel (static_cast<unsigned int> (area.getX() + area.getWidth() * row.fx),
                                              static_cast<unsigned int> (area.getY() + area.getHeight() * row.fy));
    // Halfway through the step the wipe factor is the slice's own u; a texel of slack for the
    // input's nearest sampling at texel edges.
    const auto want = gradientAt (static_cast<unsigned int> (row.inputPoint.x), static_cast<unsigned int> (row.inputPoint.y));
    EXPECT_NEAR (got.r, want.r * row.fx, 3.5);
    EXPECT_NEAR (got.g, want.g * row.fx, 5.5);
}

INSTANTIATE_TEST_SUITE_P (Options, TescaScalingTest, testing::ValuesIn (scalingCases), [] (const auto& info) { return std::string (info.param.name); });

TEST_F (TescaTest, RegistersWithItsParameters)
{
    PluginLibrary library (VANTOR_PLUGIN_FXTESCA);
    EXPECT_EQ (library.uniqueId(), "KQ28");
    EXPECT_EQ (library.name(), "Tesca");
    EXPECT_EQ (library.info().PluginType, FF_EFFECT);
    EXPECT_EQ (library.info().APIMajorVersion, 2u);
    EXPECT_EQ (library.info().APIMinorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMajorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMinorVersion, 0u);
    EXPECT_EQ (library.capability (FF_CAP_MINIMUM_INPUT_FRAMES), 1u);
    EXPECT_EQ (library.capability (FF_CAP_MAXIMUM_INPUT_FRAMES), 1u);

    const std::vector<std::tuple<std::string, FFUInt32, float>> params {
        { "Scaling", FF_TYPE_OPTION, 0.0f },        { "Sequence", FF_TYPE_OPTION, 0.0f },       { "Step", FF_TYPE_STANDARD, 0.0f },
        { "Length", FF_TYPE_STANDARD, 1.0f },       { "Overlap", FF_TYPE_STANDARD, 0.0f },      { "Loops", FF_TYPE_INTEGER, 1.0f },
        { "Flip Direction", FF_TYPE_BOOLEAN, 0.0f }, { "Odd/Even", FF_TYPE_BOOLEAN, 0.0f },     { "Swap Directions", FF_TYPE_BOOLEAN, 0.0f },
    };
    ASSERT_EQ (library.numParameters(), params.size());
    for (unsigned int i = 0; i < params.size(); ++i)
    {
        EXPECT_EQ (library.parameterName (i), std::get<0> (params[i])) << i;
        EXPECT_EQ (library.parameterType (i), std::get<1> (params[i])) << i;
        EXPECT_FLOAT_EQ (library.parameterDefault (i), std::get<2> (params[i])) << i;
    }
    const auto loops = library.parameterRange (loopsParam);
    ASSERT_TRUE (loops.has_value());
    EXPECT_EQ (loops->min, 1.0f);
    EXPECT_EQ (loops->max, 4.0f);
    EXPECT_EQ (library.elementNames (scalingParam), (std::vector<std::string> { "Mask", "Fill" }));
    EXPECT_EQ (library.elementNames (sequenceParam), (std::vector<std::string> { "Together", "Four", "Five", "Empty" }));
}

TEST_F (TescaTest, ZeroLengthLightsNothingAndLeavesTheTargetAsItWas)
{
    PluginStage stage (VANTOR_PLUGIN_FXTESCA, PluginStage::Build::effect, width, height);
    ASSERT_NO_FATAL_FAILURE (settle (stage));
    for (const float step : { 0.0f, 0.5f, 1.0f })
    {
        Settings settings;
        settings.step = step;
        settings.length = 0.0f;
        settings.applyTo (stage.getPlugin());

        const Rgba background { 10, 20, 30, 255 };
        stage.getTarget().clear (background);
        HostTexture input (width, height, width, height, PluginStage::input);
        ASSERT_EQ (stage.getPlugin().process (stage.getTarget(), { input.description() }, false), FF_SUCCESS);
        for (const auto& pixel : stage.getTarget().read())
            ASSERT_EQ (pixel, background) << "at step " << step;
    }
}

TEST_F (TescaTest, TheMeshFollowsTheViewportAfterResize)
{
    PluginStage stage (VANTOR_PLUGIN_FXTESCA, PluginStage::Build::effect, width, height);
    ASSERT_NO_FATAL_FAILURE (settle (stage));
    ASSERT_EQ (stage.resize (width * 2, height * 2), FF_SUCCESS);

    // The right wide slice covers 40 .. 60 × 4 .. 12 whatever the viewport, and is now left of
    // the middle (x = 64): its wipe runs from its right edge.
    const auto pixels = stage.renderPixels();
    EXPECT_NEAR (stage.opacityOf (stage.pixelAt (pixels, 42, 8)), 0.875f, 0.02f);
    EXPECT_NEAR (stage.opacityOf (stage.pixelAt (pixels, 57, 8)), 0.125f, 0.02f);
    EXPECT_EQ (stage.pixelAt (pixels, 80, 8), Rgba {});
}

TEST_F (TescaTest, FailsAFrameWithoutInput)
{
    PluginStage stage (VANTOR_PLUGIN_FXTESCA, PluginStage::Build::effect, width, height);
    EXPECT_EQ (stage.getPlugin().process (stage.getTarget(), {}), FF_FAIL);
    EXPECT_EQ (stage.getPlugin().process (stage.getTarget(), { nullptr }), FF_FAIL);
    EXPECT_EQ (stage.render(), FF_SUCCESS);
}

struct DisplayCase
{
    const char* name;
    unsigned int index;
    float sequence, value;
    std::optional<std::string> text;
};

const DisplayCase displayCases[] = {
    { "StepOneIsTheLastOfFive", stepParam, 2, 1.0f, "Step 5" },
    { "StepZeroIsTheFirst", stepParam, 2, 0.0f, "Step 1" },
    { "StepUnderTheCursor", stepParam, 2, 0.45f, "Step 3" },
    { "EmptySequenceShowsTheFirst", stepParam, 3, 0.7f, "Step 1" },
    { "OtherValuesAsNumbers", lengthParam, 0, 0.25f, "0.250000" },
    { "LoopsAsANumber", loopsParam, 0, 3.0f, "3.000000" },
    { "BeyondTheParameters", 9, 0, 0.0f, std::nullopt },
};

class TescaDisplayTest : public TescaTest, public testing::WithParamInterface<DisplayCase>
{
};

TEST_P (TescaDisplayTest, ShowsTheText)
{
    const auto& row = GetParam();
    PluginStage stage (VANTOR_PLUGIN_FXTESCA, PluginStage::Build::effect, width, height);
    stage.getPlugin().setParameter (sequenceParam, row.sequence);
    if (row.index < 9)
        stage.getPlugin().setParameter (row.index, row.value);
    EXPECT_EQ (stage.getPlugin().display (row.index), row.text);
}

INSTANTIATE_TEST_SUITE_P (Texts, TescaDisplayTest, testing::ValuesIn (displayCases), [] (const auto& info) { return std::string (info.param.name); });
} // namespace
