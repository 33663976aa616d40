// The random flasher in the headless host, on exchange files written for each test and with the
// host's clock injected: the picks of the library's generator from its start, the echoes, the
// fades, a clock that passes several periods in one frame, and what the host sees.
//
// The library's generator starts at 1 when the library loads and every pick of every instance
// draws from it; a library stays loaded once it has rendered, so the test of the very first picks
// comes first in this file (CTest runs each test in a process of its own anyway).

#include "ExchangeFiles.h"
#include "ParameterDescription.h"
#include "PluginDescription.h"
#include "TemporaryHome.h"
#include "ViewStage.h"

#include <gtest/gtest.h>

#include <set>

using namespace vantor;

namespace
{
constexpr unsigned int width = 128, height = 32, sliceCount = 8;
constexpr unsigned int scalingParam = 0, viewParam = 1, speedParam = 2, maxSlicesParam = 3, echoesParam = 4, sustainParam = 5,
                       releaseParam = 6;
constexpr Rgba inputColour { 200, 160, 120, 255 };

/** Eight 12 × 12 slices in a row; slice i has uid 400 + i and its centre at (8 + 16 i, 16). */
void writeScene()
{
    std::vector<juce::ValueTree> slices;
    std::vector<juce::int64> ids;
    for (unsigned int i = 0; i < sliceCount; ++i)
    {
        slices.push_back (ExchangeFiles::slice (400 + i, ExchangeFiles::rectPath ({ 2.0f + 16.0f * static_cast<float> (i), 10, 12, 12 })));
        ids.push_back (400 + i);
    }
    ExchangeFiles::write (ExchangeFiles::slices (slices), "slices");
    ExchangeFiles::write (ExchangeFiles::views ({ ExchangeFiles::view ("Row", "31", ids), ExchangeFiles::view ("None", "32", {}) }), "views");
}

class PelgroTest : public testing::Test
{
protected:
    void SetUp() override
    {
        writeScene();
        stage = std::make_unique<ViewStage> (VANTOR_PLUGIN_FXPELGRO, width, height,
                                             [] (unsigned int, unsigned int) { return inputColour; });
        // Frozen while the files are read: "Max Slices" 1 shows 4 once the eight slices are in.
        plugin().setParameter (speedParam, 0.0f);
        plugin().setParameter (maxSlicesParam, 1.0f);
        ASSERT_TRUE (stage->renderUntil ([&] (const auto&) { return plugin().display (maxSlicesParam) == "4"; }))
            << "the view was never read";
        plugin().setParameter (maxSlicesParam, 0.25f);
    }

    HostedPlugin& plugin() { return stage->getPlugin(); }

    /** The opacity each slice shows, read back from its centre. */
    std::vector<float> opacities (const std::vector<Rgba>& pixels) const
    {
        std::vector<float> result;
        for (unsigned int i = 0; i < sliceCount; ++i)
            result.push_back (static_cast<float> (stage->pixelAt (pixels, 8 + 16 * i, 16).r) / inputColour.r);
        return result;
    }

    std::set<unsigned int> litSlices()
    {
        std::set<unsigned int> lit;
        const auto shown = opacities (stage->renderPixels());
        for (unsigned int i = 0; i < sliceCount; ++i)
            if (shown[i] > 0.01f)
                lit.insert (i);
        return lit;
    }

    /** Runs the clock at "Speed" with frames of `interval` seconds. The frame that starts it
        still measures the waiting frames' interval (1/60 s). */
    void startClock (float speed, double interval)
    {
        plugin().setParameter (speedParam, speed);
        plugin().frameInterval = interval;
    }

    TemporaryHome home;
    std::unique_ptr<ViewStage> stage;
};

//==============================================================================
// With eight slices and "Max Slices" 0.25 every pick holds one slice; from the generator's start
// the picks are slices 3, 4, 6, 2, 1, 3, 6, 4, 1, 6, 4, 7 (a draw that repeats one of the two
// previous picks is drawn again: the third pick first drew 4, the sixth 1).
const unsigned int firstPicks[] = { 3, 4, 6, 2, 1, 3, 6, 4, 1, 6, 4, 7 };

using PelgroFirstPicksTest = PelgroTest;

TEST_F (PelgroFirstPicksTest, FollowTheLibrarysGeneratorFromItsStart)
{
    // Speed 1 at 1/30 s a frame: one period a frame, each frame half-way through its period.
    plugin().setParameter (sustainParam, 0.5f);
    plugin().setParameter (releaseParam, 0.5f);
    startClock (1.0f, 1.0 / 30.0);
    EXPECT_TRUE (litSlices().empty()) << "half a period: no pick yet";
    for (const auto expected : firstPicks)
        EXPECT_EQ (litSlices(), std::set<unsigned int> { expected });
    EXPECT_TRUE (plugin().stateErrors().empty()) << plugin().stateErrors().front();
}

//==============================================================================
TEST_F (PelgroTest, AFrameThatPassesSeveralPeriodsMakesEveryPick)
{
    // 0.1 s at "Speed" 1 is three periods: all three picks are made and, with three picks shown,
    // all three are lit.
    plugin().setParameter (echoesParam, 0.3f);
    plugin().setParameter (sustainParam, 0.5f);
    plugin().setParameter (releaseParam, 0.5f);
    startClock (1.0f, 0.1);
    stage->render();
    EXPECT_EQ (litSlices().size(), 3u);
    EXPECT_EQ (plugin().display (echoesParam), "2");
}

TEST_F (PelgroTest, EchoesKeepTheNewestPicksLit)
{
    // With one pick shown, each frame lights its newest pick: note them.
    plugin().setParameter (sustainParam, 0.5f);
    plugin().setParameter (releaseParam, 0.5f);
    startClock (1.0f, 1.0 / 30.0);
    stage->render();
    std::vector<unsigned int> picks;
    for (int frame = 0; frame < 12; ++frame)
    {
        const auto lit = litSlices();
        ASSERT_EQ (lit.size(), 1u) << "frame " << frame;
        picks.push_back (*lit.begin());
    }

    // Frozen, the echoes show the newest picks: 1 + trunc (7 · "Echoes") of them.
    plugin().setParameter (speedParam, 0.0f);
    const std::pair<float, size_t> depths[] = { { 1.0f, 8 }, { 0.3f, 3 }, { 0.0f, 1 } };
    for (const auto& [echoes, depth] : depths)
    {
        plugin().setParameter (echoesParam, echoes);
        const std::set<unsigned int> newest (picks.end() - static_cast<std::ptrdiff_t> (depth), picks.end());
        EXPECT_EQ (litSlices(), newest) << depth << " picks shown";
    }
}

TEST_F (PelgroTest, APickAvoidsTheSlicesOfTheTwoBefore)
{
    startClock (1.0f, 1.0 / 30.0);
    stage->render();
    std::vector<unsigned int> picks;
    for (int frame = 0; frame < 40; ++frame)
        picks.push_back (*litSlices().begin());
    for (size_t i = 2; i < picks.size(); ++i)
        EXPECT_TRUE (picks[i] != picks[i - 1] && picks[i] != picks[i - 2]) << "pick " << i;
}

struct FadeCase
{
    const char* name;
    float sustain, release, opacity;
};

// "Speed" 0.5 at 1/15 s a frame: one period a frame, each frame a quarter into its period.
const FadeCase fadeCases[] = {
    { "NewestFadesOutFromSustainToRelease", 0.2f, 0.8f, 1.0f - 0.05f / 0.6f },
    { "NewestFadesInWhenSustainExceedsRelease", 0.8f, 0.2f, 0.05f / 0.6f },
    { "EqualSustainAndReleaseStayLit", 0.5f, 0.5f, 1.0f },
};

class PelgroFadeTest : public PelgroTest, public testing::WithParamInterface<FadeCase>
{
};

TEST_P (PelgroFadeTest, LightsTheNewestPickAsTheCycleSays)
{
    const auto& row = GetParam();
    plugin().setParameter (sustainParam, row.sustain);
    plugin().setParameter (releaseParam, row.release);
    startClock (0.5f, 1.0 / 15.0);
    stage->render();
    const auto shown = opacities (stage->renderPixels());
    const auto lit = std::count_if (shown.begin(), shown.end(), [] (float opacity) { return opacity > 0.01f; });
    EXPECT_EQ (lit, 1);
    EXPECT_NEAR (*std::max_element (shown.begin(), shown.end()), row.opacity, 0.02f);
}

INSTANTIATE_TEST_SUITE_P (Fades, PelgroFadeTest, testing::ValuesIn (fadeCases),
                          [] (const testing::TestParamInfo<FadeCase>& info) { return std::string (info.param.name); });

TEST_F (PelgroTest, SpeedZeroFreezesThePicture)
{
    startClock (0.5f, 1.0 / 15.0);
    stage->render();
    const auto before = stage->renderPixels();
    plugin().setParameter (speedParam, 0.0f);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ (stage->renderPixels(), before);
}

TEST_F (PelgroTest, AnEmptyViewLightsNothing)
{
    plugin().setParameter (viewParam, 1.0f);
    plugin().setParameter (echoesParam, 1.0f);
    startClock (1.0f, 1.0 / 30.0);
    for (int frame = 0; frame < 12; ++frame)
        EXPECT_TRUE (litSlices().empty());
    EXPECT_EQ (plugin().display (maxSlicesParam), "1");
}

TEST_F (PelgroTest, ShowsPickSizesAndEchoesAsWholeNumbers)
{
    const std::pair<float, const char*> maxSlices[] = { { 0.25f, "1" }, { 0.5f, "2" }, { 1.0f, "4" }, { 0.0f, "1" } };
    for (const auto& [value, text] : maxSlices)
    {
        plugin().setParameter (maxSlicesParam, value);
        EXPECT_EQ (plugin().display (maxSlicesParam), text) << value;
    }
    const std::pair<float, const char*> echoes[] = { { 0.0f, "0" }, { 0.5f, "3" }, { 1.0f, "7" } };
    for (const auto& [value, text] : echoes)
    {
        plugin().setParameter (echoesParam, value);
        EXPECT_EQ (plugin().display (echoesParam), text) << value;
    }
    plugin().setParameter (sustainParam, 0.25f);
    EXPECT_EQ (plugin().display (sustainParam), "0.250000");
}

TEST_F (PelgroTest, FailsAFrameWithoutItsInput)
{
    EXPECT_EQ (stage->renderWithoutInput(), FF_FAIL);
    EXPECT_EQ (stage->render(), FF_SUCCESS);
}

//==============================================================================
TEST (PelgroRegistration, DescribesItselfAndItsParameters)
{
    TemporaryHome home;
    HeadlessGLContext::get();
    const PluginLibrary library (VANTOR_PLUGIN_FXPELGRO);
    PluginDescription { "KQ08", "Pelgro", FF_EFFECT, 1, 3, 1, "Flash harder and harder", 1 }.expectMatches (library);

    const std::vector<ParameterDescription> parameters {
        { "Scaling", FF_TYPE_OPTION, 1.0f, 0.0f, 1.0f, { "Mask", "Fill", "Stretch" } },
        { "View", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, { "No Options Found" } },
        { "Speed", FF_TYPE_STANDARD, 0.25f },
        { "Max Slices", FF_TYPE_STANDARD, 0.25f },
        { "Echoes", FF_TYPE_STANDARD, 0.0f },
        { "Sustain", FF_TYPE_STANDARD, 0.2f },
        { "Release", FF_TYPE_STANDARD, 0.8f },
    };
    ParameterDescription::expectAll (library, parameters);
}
} // namespace
