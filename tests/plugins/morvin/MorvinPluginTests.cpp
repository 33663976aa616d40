// FxMorvin in the headless host: every frame's input carries its frame number in its colour, so
// the pixels of each step's slice tell how many frames old the picture it shows is. Delays in
// frames, seconds and beats, the cap on the history, a tempo of 0 or less, shared delays of equal
// steps, and the visibility of the maximum that belongs to the chosen unit.

#include "ExchangeFiles.h"
#include "HeadlessGLContext.h"
#include "HostedPlugin.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

using namespace vantor;

namespace
{
constexpr unsigned int width = 64, height = 48;
constexpr int sliceCount = 8;

enum Param : unsigned int
{
    scalingParam,
    sequenceParam,
    delayParam,
    unitParam,
    maxFramesParam,
    maxSecondsParam,
    maxBeatsParam
};

juce::Rectangle<float> areaOf (int slice)
{
    return { 2.0f + 8.0f * static_cast<float> (slice), 2.0f, 6.0f, 6.0f };
}

void writeScene()
{
    std::vector<juce::ValueTree> slices;
    std::vector<std::vector<juce::int64>> eight;
    for (int i = 0; i < sliceCount; ++i)
    {
        slices.push_back (ExchangeFiles::slice (100 + i, ExchangeFiles::rectPath (areaOf (i))));
        eight.push_back ({ 100 + i });
    }
    ExchangeFiles::write (ExchangeFiles::slices (slices), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({
                              ExchangeFiles::sequence ("Eight", 1, eight),
                              ExchangeFiles::sequence ("Two", 2, { { 100 }, { 101 } }),
                              ExchangeFiles::sequence ("Shared", 3, { { 100 }, { 101 }, { 100 } }),
                          }),
                          "sequences");
}

/** FxMorvin fed with an input whose colour encodes the number of the frame it belongs to. */
class MorvinRig
{
public:
    MorvinRig() { plugin.frameInterval = 0.02; }

    /** One frame of this picture (row 0 at the bottom); the pixels. */
    std::vector<Rgba> frameOf (const std::vector<Rgba>& picture)
    {
        glBindTexture (GL_TEXTURE_2D, input.name());
        glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        glBindTexture (GL_TEXTURE_2D, 0);
        lastResult = plugin.process (target, { input.description() });
        ++frameNumber;
        return target.read();
    }

    /** One frame; the number of the frame that each slice shows (-1 where none). */
    std::vector<int> frame()
    {
        const auto pixels = frameOf (std::vector<Rgba> (width * height, colourOf (frameNumber)));

        std::vector<int> shown;
        for (int i = 0; i < sliceCount; ++i)
        {
            const auto centre = areaOf (i).getCentre();
            shown.push_back (numberOf (pixels[static_cast<size_t> (centre.y) * width + static_cast<size_t> (centre.x)]));
        }
        return shown;
    }

    /** How many frames old the picture of each slice is in this frame (-1 where none). */
    std::vector<int> ages()
    {
        auto shown = frame();
        for (auto& number : shown)
            number = number < 0 ? -1 : frameNumber - 1 - number;
        return shown;
    }

    /** Renders until the files are read: the first slice shows the live picture. */
    void settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (4);
        while (ages()[0] != 0)
        {
            ASSERT_LT (std::chrono::steady_clock::now(), deadline) << "the exchange files were never read";
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    void setTempo (float bpm)
    {
        SetBeatinfoStruct beat { bpm, 0.0f };
        library.call (FF_SET_BEATINFO, PluginLibrary::pointerValue (&beat), plugin.id());
    }

    static Rgba colourOf (int number)
    {
        return { static_cast<std::uint8_t> (number % 256), static_cast<std::uint8_t> (number / 256), 77, 255 };
    }

    static int numberOf (Rgba pixel)
    {
        return pixel.b == 77 && pixel.a == 255 ? pixel.r + 256 * pixel.g : -1;
    }

    TemporaryHome home;
    const bool sceneWritten = (writeScene(), true);
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    PluginLibrary library { VANTOR_PLUGIN_FXMORVIN };
    RenderTarget target { width, height };
    HostTexture input { width, height, width, height, Rgba {} };
    HostedPlugin plugin { library, target.viewport() };
    int frameNumber = 0;
    FFResult lastResult = FF_SUCCESS;
};

struct DelayCase
{
    const char* name;
    float sequence;
    float unit;
    float maximum; // "Max Frames", "Max Seconds" or "Max Beats", by the unit
    float delay;
    float bpm;
    double frameInterval;
    int frames;
    std::vector<int> ages; // of the first slices, in order
};

void PrintTo (const DelayCase& row, std::ostream* out)
{
    *out << row.name;
}

const DelayCase delayCases[] = {
    // 120 frames and 8 steps: step j shows the frame 15 j frames old once the history is full.
    { "FramesFullHistory", 0, 0, 120, 1, 120, 0.02, 130, { 0, 15, 30, 45, 60, 75, 90, 105 } },
    // Ten frames into a new history every delay is cut to the oldest frame there is.
    { "FramesShortHistory", 0, 0, 120, 1, 120, 0.02, 10, { 0, 9, 9, 9, 9, 9, 9, 9 } },
    { "ZeroMaxFramesShowsTheLiveInput", 0, 0, 0, 1, 120, 0.02, 20, { 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "ZeroDelayShowsTheLiveInput", 0, 0, 120, 0, 120, 0.02, 130, { 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "HalfDelay", 1, 0, 120, 0.5f, 120, 0.02, 130, { 0, 30 } },
    // Step 2 has the slices of step 0 and takes its delay: the live input, drawn over step 0.
    { "EqualStepsShareTheFirstDelay", 2, 0, 30, 1, 120, 0.02, 40, { 0, 10 } },
    // 2.01 s at 50 frames a second: 100 frames.
    { "Seconds", 0, 1, 2.01f, 1, 120, 0.02, 130, { 0, 12, 25, 37, 50, 62, 75, 87 } },
    // 4.02 beats at 120 beats a minute and 50 frames a second: 100 frames.
    { "Beats", 0, 2, 4.02f, 1, 120, 0.02, 130, { 0, 12, 25, 37, 50, 62, 75, 87 } },
    // 10 s at 250 frames a second would be 2,500 frames; 16 beats at 30 beats a minute and 60
    // frames a second 1,920: both hold 600, so step 1 of 2 shows the frame 300 old.
    { "SecondsCappedAtSixHundred", 1, 1, 10, 1, 120, 0.004, 700, { 0, 300 } },
    { "BeatsCappedAtSixHundred", 1, 2, 16, 1, 30, 1.0 / 60.0, 700, { 0, 300 } },
    // No beat length to divide by: no history.
    { "ZeroTempoShowsTheLiveInput", 1, 2, 4, 1, 0, 0.02, 20, { 0, 0 } },
    { "NegativeTempoShowsTheLiveInput", 1, 2, 4, 1, -120, 0.02, 20, { 0, 0 } },
};

class MorvinDelayTest : public testing::TestWithParam<DelayCase>
{
};

TEST_P (MorvinDelayTest, EachStepShowsTheFrameOfItsDelay)
{
    const auto& row = GetParam();
    MorvinRig rig;
    ASSERT_NO_FATAL_FAILURE (rig.settle());

    // A frame without history, so that the row's history starts empty.
    rig.plugin.setParameter (maxFramesParam, 0);
    rig.plugin.frameInterval = row.frameInterval;
    rig.frame();

    const unsigned int maximumParam = row.unit == 0 ? maxFramesParam : row.unit == 1 ? maxSecondsParam : maxBeatsParam;
    rig.plugin.setParameter (sequenceParam, row.sequence);
    rig.plugin.setParameter (unitParam, row.unit);
    rig.plugin.setParameter (maximumParam, row.maximum);
    rig.plugin.setParameter (delayParam, row.delay);
    rig.setTempo (row.bpm);

    std::vector<int> ages;
    for (int i = 0; i < row.frames; ++i)
        ages = rig.ages();
    ages.resize (row.ages.size());
    EXPECT_EQ (ages, row.ages);
    EXPECT_EQ (rig.lastResult, FF_SUCCESS);
    EXPECT_TRUE (rig.plugin.stateErrors().empty()) << rig.plugin.stateErrors().front();
}

INSTANTIATE_TEST_SUITE_P (Units, MorvinDelayTest, testing::ValuesIn (delayCases), [] (const auto& info) { return std::string (info.param.name); });

// "Scaling": "Mask" shows the input under the slice, "Fill" the slice's rect fitted into the
// input keeping its proportions (a 6 × 6 slice: the 48 × 48 square in the middle of the input).
struct ScalingCase
{
    const char* name;
    float scaling;
    juce::Point<float> (*inputAt) (float fx, float fy);
};

void PrintTo (const ScalingCase& row, std::ostream* out)
{
    *out << row.name;
}

const ScalingCase scalingCases[] = {
    { "Mask", 0.0f, [] (float fx, float fy) { return juce::Point<float> (2 + 6 * fx, 2 + 6 * fy); } },
    { "Fill", 1.0f, [] (float fx, float fy) { return juce::Point<float> (8 + 48 * fx, 48 * fy); } },
};

class MorvinScalingTest : public testing::TestWithParam<ScalingCase>
{
};

TEST_P (MorvinScalingTest, ShowsTheInputAsTheOptionSays)
{
    const auto& row = GetParam();
    MorvinRig rig;
    ASSERT_NO_FATAL_FAILURE (rig.settle());
    rig.plugin.setParameter (scalingParam, row.scaling);
    rig.plugin.setParameter (maxFramesParam, 0); // the live input

    std::vector<Rgba> gradient;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            gradient.push_back ({ static_cast<std::uint8_t> (x * 3), static_cast<std::uint8_t> (y * 5), 77, 255 });
    const auto pixels = rig.frameOf (gradient);

    const auto area = areaOf (0);
    for (const float f : { 0.25f, 0.75f })
    {
        const auto x = static_cast<unsigned int> (area.getX() + area.getWidth() * f);
        const auto y = static_cast<unsigned int> (area.getY() + area.getHeight() * f);
        // The pixel's centre as a fraction of the slice; a texel of slack for linear sampling.
        const auto shown = row.inputAt ((static_cast<float> (x) + 0.5f - area.getX()) / area.getWidth(),
                                        (static_cast<float> (y) + 0.5f - area.getY()) / area.getHeight());
        const auto got = pixels[y * width + x];
        EXPECT_NEAR (got.r, shown.x * 3.0f, 3.5f) << "at " << f;
        EXPECT_NEAR (got.g, shown.y * 5.0f, 5.5f) << "at " << f;
    }
}

INSTANTIATE_TEST_SUITE_P (Options, MorvinScalingTest, testing::ValuesIn (scalingCases), [] (const auto& info) { return std::string (info.param.name); });

TEST (Morvin, RegistersWithItsParameters)
{
    TemporaryHome home;
    writeScene();
    PluginLibrary library (VANTOR_PLUGIN_FXMORVIN);
    EXPECT_EQ (library.uniqueId(), "KQ34");
    EXPECT_EQ (library.name(), "Morvin");
    EXPECT_EQ (library.info().PluginType, FF_EFFECT);
    EXPECT_EQ (library.info().APIMajorVersion, 2u);
    EXPECT_EQ (library.info().APIMinorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMajorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMinorVersion, 0u);
    EXPECT_EQ (library.capability (FF_CAP_MAXIMUM_INPUT_FRAMES), 1u);

    const std::vector<std::tuple<std::string, FFUInt32, float, float, bool>> params {
        { "Scaling", FF_TYPE_OPTION, 1.0f, 0.0f, true },        { "Sequence", FF_TYPE_OPTION, 0.0f, 0.0f, true },
        { "Delay", FF_TYPE_STANDARD, 1.0f, 1.0f, true },         { "Set Delay In", FF_TYPE_OPTION, 0.0f, 0.0f, true },
        { "Max Frames", FF_TYPE_STANDARD, 120.0f, 600.0f, true }, { "Max Seconds", FF_TYPE_STANDARD, 2.0f, 10.0f, false },
        { "Max Beats", FF_TYPE_STANDARD, 4.0f, 16.0f, false },
    };
    ASSERT_EQ (library.numParameters(), params.size());
    for (unsigned int i = 0; i < params.size(); ++i)
    {
        const auto& [name, type, defaultValue, maximum, visible] = params[i];
        EXPECT_EQ (library.parameterName (i), name) << i;
        EXPECT_EQ (library.parameterType (i), type) << i;
        EXPECT_FLOAT_EQ (library.parameterDefault (i), defaultValue) << i;
        EXPECT_EQ (library.parameterVisible (i), visible) << i;
        if (i >= maxFramesParam)
        {
            EXPECT_EQ (library.parameterRange (i)->max, maximum) << i;
        }
    }
    EXPECT_EQ (library.elementNames (scalingParam), (std::vector<std::string> { "Mask", "Fill" }));
    EXPECT_EQ (library.elementNames (unitParam), (std::vector<std::string> { "Frames", "Seconds", "Beats" }));
    EXPECT_EQ (library.elementNames (sequenceParam), (std::vector<std::string> { "Eight", "Two", "Shared" }));
}

TEST (Morvin, ShowsOnlyTheMaximumOfTheChosenUnitAndTellsTheHost)
{
    MorvinRig rig;
    rig.frame();
    rig.plugin.takeEvents();

    const std::pair<float, unsigned int> units[] = { { 1.0f, maxSecondsParam }, { 2.0f, maxBeatsParam }, { 0.0f, maxFramesParam } };
    unsigned int shownBefore = maxFramesParam;
    for (const auto& [unit, shown] : units)
    {
        rig.plugin.setParameter (unitParam, unit);
        rig.frame();
        for (const unsigned int index : { maxFramesParam, maxSecondsParam, maxBeatsParam })
            EXPECT_EQ (rig.library.parameterVisible (index, rig.plugin.id()), index == shown) << "unit " << unit << ", parameter " << index;

        std::set<unsigned int> changed;
        for (const auto& event : rig.plugin.takeEvents())
            if ((event.eventFlags & FF_EVENT_FLAG_VISIBILITY) != 0)
                changed.insert (event.ParameterNumber);
        EXPECT_EQ (changed, (std::set<unsigned int> { shownBefore, shown })) << "unit " << unit;
        shownBefore = shown;
    }
    rig.frame();
    EXPECT_TRUE (rig.plugin.takeEvents().empty());
}

TEST (Morvin, FailsAFrameWithoutInput)
{
    MorvinRig rig;
    EXPECT_EQ (rig.plugin.process (rig.target, {}), FF_FAIL);
    EXPECT_EQ (rig.plugin.process (rig.target, { nullptr }), FF_FAIL);
    rig.frame();
    EXPECT_EQ (rig.lastResult, FF_SUCCESS);
}
} // namespace
