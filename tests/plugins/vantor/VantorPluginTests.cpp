// Both builds of the Vantor plugin in the headless host, on exchange files written for each
// test: what the host sees, the step, fade and echo rules in pixels and display texts, empty and
// missing sequences, the effect's scaling and the mixer's mask after a resize.

#include "ExchangeFiles.h"
#include "ParameterDescription.h"
#include "PluginDescription.h"
#include "TemporaryHome.h"
#include "VantorLibraries.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace vantor;

namespace
{
using Build = PluginStage::Build;
constexpr unsigned int width = 64, height = 48;

/** Six 8 × 8 slices; the fifth has a diamond mask inside its rect. */
struct SceneSlice
{
    juce::int64 uid;
    juce::Rectangle<float> rect;
    bool diamondMask;

    juce::Point<unsigned int> centre() const
    {
        return { static_cast<unsigned int> (rect.getCentreX()), static_cast<unsigned int> (rect.getCentreY()) };
    }
};

const std::array<SceneSlice, 6> sceneSlices { {
    { 101, { 2, 2, 8, 8 }, false },
    { 102, { 14, 2, 8, 8 }, false },
    { 103, { 26, 2, 8, 8 }, false },
    { 104, { 38, 2, 8, 8 }, false },
    { 105, { 50, 2, 8, 8 }, true },
    { 106, { 2, 20, 8, 8 }, false },
} };
constexpr juce::int64 s1 = 101, s2 = 102, s3 = 103, s4 = 104, s5 = 105, s6 = 106, unknownSlice = 999;

juce::ValueTree sceneSlicesTree()
{
    std::vector<juce::ValueTree> nodes;
    for (const auto& slice : sceneSlices)
        nodes.push_back (ExchangeFiles::slice (slice.uid, ExchangeFiles::rectPath (slice.rect), 0.0f,
                                               slice.diamondMask ? std::optional<juce::Path> (ExchangeFiles::diamondPath (slice.rect)) : std::nullopt));
    return ExchangeFiles::slices (nodes);
}

std::vector<std::vector<juce::int64>> stepsWith (int count, std::map<int, std::vector<juce::int64>> lit)
{
    std::vector<std::vector<juce::int64>> steps (static_cast<size_t> (count));
    for (auto& [index, uids] : lit)
        steps[static_cast<size_t> (index)] = uids;
    return steps;
}

const std::vector<std::string> sceneSequenceNames { "Probe", "Four", "Twenty", "Five", "Empty", "No steps", "Unknown" };

juce::ValueTree sceneSequencesTree()
{
    return ExchangeFiles::sequences ({
        ExchangeFiles::sequence ("Probe", 7001, { { s1, s2, s3, s4, s5, s6 } }),
        ExchangeFiles::sequence ("Four", 7002, { { s1, s6 }, { s2, s5 }, { s3, s5 }, { s4, s6 } }),
        ExchangeFiles::sequence ("Twenty", 7003, stepsWith (20, { { 0, { s1 } }, { 8, { s2 } }, { 9, { s3 } }, { 12, { s4 } } })),
        ExchangeFiles::sequence ("Five", 7004, stepsWith (5, { { 0, { s1 } }, { 2, { s2 } }, { 3, { s3 } }, { 4, { s4 } } })),
        ExchangeFiles::sequence ("Empty", 7005, stepsWith (4, {})),
        ExchangeFiles::sequence ("No steps", 7006, {}),
        ExchangeFiles::sequence ("Unknown", 7007, { { unknownSlice }, { unknownSlice } }),
    });
}

std::unique_ptr<PluginStage> makeStage (Build build)
{
    return std::make_unique<PluginStage> (libraryPath (build), build, width, height);
}

/** Parameter values of a frame; index 0 ("Opacity" or "Scaling") is left at its default. */
struct Frame
{
    float sequence = 0.0f, step = 0.0f, echoes = 0.0f, sustain = 0.2f, release = 0.8f;

    void applyTo (HostedPlugin& plugin) const
    {
        plugin.setParameter (1, sequence);
        plugin.setParameter (2, step);
        plugin.setParameter (3, echoes);
        plugin.setParameter (4, sustain);
        plugin.setParameter (5, release);
    }
};

bool allSlicesShow (const PluginStage& stage, const std::vector<Rgba>& pixels, float opacity)
{
    for (const auto& slice : sceneSlices)
        if (! stage.shows (stage.pixelAt (pixels, slice.centre().x, slice.centre().y), opacity))
            return false;
    return true;
}

/** Waits until the plugin has read both files: the probe sequence lights every slice. */
void settle (PluginStage& stage)
{
    Frame().applyTo (stage.getPlugin());
    ASSERT_TRUE (stage.renderUntilChoices (sceneSequenceNames)) << "the sequences were never read";
    ASSERT_TRUE (stage.renderUntil ([&] (const auto& pixels) { return allSlicesShow (stage, pixels, 1.0f); }))
        << "the slices were never read";
}

class VantorSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ExchangeFiles::write (sceneSlicesTree(), "slices");
        ExchangeFiles::write (sceneSequencesTree(), "sequences");
    }

    TemporaryHome home;
};

//==============================================================================
struct EdgeCase
{
    const char* name;
    Frame frame;
    std::array<float, 6> opacities; // of the six slices, in scene order
    const char* stepDisplay;
    const char* echoesDisplay;
};

constexpr float twoThirds = 2.0f / 3.0f;

const EdgeCase edgeCases[] = {
    // cur = 2, h = 0.4, u = 1/3: slices only in step 2 at 2/3.
    { "FourStepsAtSixTenths", { 1, 0.6f }, { 0, 0, twoThirds, 0, twoThirds, 0 }, "Step 3", "0" },
    // cur = n - 1 and h = 1: the last step is dark except where step 0 lights it too.
    { "StepOneIsTheLastStepFadedOut", { 1, 1.0f }, { 0, 0, 0, 0, 0, 1 }, "Step 4", "0" },
    // h = 0.16: before "Sustain" the step is full.
    { "FullBeforeSustain", { 1, 0.29f }, { 0, 1, 0, 0, 1, 0 }, "Step 2", "0" },
    // h = 0.96: past "Release" the step is dark, but a slice the next step lights stays at 1.
    { "DarkAfterReleaseButNextStepHolds", { 1, 0.49f }, { 0, 0, 0, 0, 1, 0 }, "Step 2", "0" },
    // The slice of steps 1 and 2 stays lit across the boundary into step 2.
    { "HeldAcrossTheBoundary", { 1, 0.51f }, { 0, 0, 1, 0, 1, 0 }, "Step 3", "0" },
    // Equal "Sustain" and "Release" cut the step off at that point (h = 0.5 here) instead of
    // dividing by zero.
    { "EqualSustainAndReleaseCutAtThatPoint", { 1, 0.375f, 0.0f, 0.5f, 0.5f }, { 0, 0, 0, 0, 1, 0 }, "Step 2", "0" },
    { "EqualSustainAndReleaseFullBeforeIt", { 1, 0.3f, 0.0f, 0.5f, 0.5f }, { 0, 1, 0, 0, 1, 0 }, "Step 2", "0" },
    // "Echoes" 1 with 20 steps: 8 echoes (the limit) after step 0 light step 8, not step 9.
    { "TwentyStepsEightEchoesForward", { 2, 0.0f, 1.0f }, { 1, 1, 0, 0, 0, 0 }, "Step 1", "8" },
    // "Sustain" above "Release": the fade rises (dark at h = 0) and echoes reach back to step 12.
    { "TwentyStepsEightEchoesBackward", { 2, 0.0f, 1.0f, 0.9f, 0.1f }, { 0, 0, 0, 1, 0, 0 }, "Step 1", "8" },
    // "Echoes" 0.5 with 20 steps: 5 echoes, so step 8 stays dark.
    { "TwentyStepsFiveEchoes", { 2, 0.0f, 0.5f }, { 1, 0, 0, 0, 0, 0 }, "Step 1", "5" },
    // "Echoes" 1 with 5 steps: 2 echoes light step 2 but not step 3.
    { "FiveStepsTwoEchoes", { 3, 0.0f, 1.0f }, { 1, 1, 0, 0, 0, 0 }, "Step 1", "2" },
    { "EmptySequence", { 4, 0.6f, 1.0f }, { 0, 0, 0, 0, 0, 0 }, "Step 3", "2" },
    { "SequenceWithoutSteps", { 5, 0.6f, 1.0f }, { 0, 0, 0, 0, 0, 0 }, "Step 1", "0" },
    { "StepsOfUnknownSlices", { 6, 0.0f, 1.0f }, { 0, 0, 0, 0, 0, 0 }, "Step 1", "1" },
};

void PrintTo (const EdgeCase& row, std::ostream* out)
{
    *out << row.name;
}

class VantorEdgeCaseTest : public VantorSceneTest, public testing::WithParamInterface<std::tuple<Build, EdgeCase>>
{
};

TEST_P (VantorEdgeCaseTest, LightsTheSlicesOfTheRule)
{
    const auto& [build, row] = GetParam();
    auto stage = makeStage (build);
    ASSERT_NO_FATAL_FAILURE (settle (*stage));

    row.frame.applyTo (stage->getPlugin());
    const auto pixels = stage->renderPixels();
    for (size_t i = 0; i < sceneSlices.size(); ++i)
    {
        const auto centre = sceneSlices[i].centre();
        const auto pixel = stage->pixelAt (pixels, centre.x, centre.y);
        EXPECT_TRUE (stage->shows (pixel, row.opacities[i]))
            << "slice " << sceneSlices[i].uid << " shows " << toString (pixel) << " (opacity " << stage->opacityOf (pixel)
            << "), expected opacity " << row.opacities[i];
    }
    EXPECT_EQ (stage->getPlugin().display (2), row.stepDisplay);
    EXPECT_EQ (stage->getPlugin().display (3), row.echoesDisplay);
    EXPECT_TRUE (stage->getPlugin().stateErrors().empty()) << stage->getPlugin().stateErrors().front();
}

std::string caseName (const testing::TestParamInfo<std::tuple<Build, EdgeCase>>& info)
{
    return nameOf (std::get<0> (info.param)) + std::get<1> (info.param).name;
}

INSTANTIATE_TEST_SUITE_P (BothBuilds, VantorEdgeCaseTest,
                          testing::Combine (testing::Values (Build::effect, Build::mixer), testing::ValuesIn (edgeCases)), caseName);

//==============================================================================
class VantorBuildTest : public VantorSceneTest, public testing::WithParamInterface<Build>
{
};

TEST_P (VantorBuildTest, RegistersAsTheBuildItIs)
{
    const bool mixer = GetParam() == Build::mixer;
    PluginLibrary library (libraryPath (GetParam()));
    PluginDescription { mixer ? "KQ31" : "KQ01", "Vantor", mixer ? FF_MIXER : FF_EFFECT, 1, 4, 0, "Work smarter, not harder", mixer ? 2u : 1u }
        .expectMatches (library);

    // The prototype instance read the sequences when the library was initialised.
    ParameterDescription::expectAll (library, {
        mixer ? ParameterDescription { "Opacity", FF_TYPE_STANDARD, 0.5f }
              : ParameterDescription { "Scaling", FF_TYPE_OPTION, 1.0f, 0.0f, 1.0f, { "Mask", "Fill", "Stretch" } },
        { "Sequence", FF_TYPE_OPTION, 0.0f, 0.0f, 1.0f, sceneSequenceNames },
        { "Step", FF_TYPE_STANDARD, 0.0f },
        { "Echoes", FF_TYPE_STANDARD, 0.0f },
        { "Sustain", FF_TYPE_STANDARD, 0.2f },
        { "Release", FF_TYPE_STANDARD, 0.8f },
    });
}

TEST_P (VantorBuildTest, OffersTheSequencesAsChoicesAndShowsValues)
{
    auto stage = makeStage (GetParam());
    EXPECT_EQ (stage->sequenceChoices(), sceneSequenceNames);
    EXPECT_EQ (stage->getLibrary().elementValues (1, stage->getPlugin().id()), (std::vector<float> { 0, 1, 2, 3, 4, 5, 6 }));

    stage->getPlugin().setParameter (1, 2.0f);
    EXPECT_EQ (stage->getPlugin().display (1), "2.000000");
    EXPECT_EQ (stage->getPlugin().display (4), "0.200000");
    EXPECT_EQ (stage->getPlugin().display (5), "0.800000");
}

TEST_P (VantorBuildTest, FailsAFrameWithoutItsInputs)
{
    auto stage = makeStage (GetParam());
    HostTexture picture (width, height, width, height, Rgba { 1, 2, 3, 255 });
    EXPECT_EQ (stage->getPlugin().process (stage->getTarget(), {}), FF_FAIL);
    EXPECT_EQ (stage->getPlugin().process (stage->getTarget(), { nullptr }), FF_FAIL);
    if (GetParam() == Build::mixer)
    {
        EXPECT_EQ (stage->getPlugin().process (stage->getTarget(), { picture.description() }), FF_FAIL);
        EXPECT_EQ (stage->getPlugin().process (stage->getTarget(), { picture.description(), nullptr }), FF_FAIL);
    }
    EXPECT_EQ (stage->render(), FF_SUCCESS);
}

TEST_P (VantorBuildTest, AFileWithoutSequencesLightsNothing)
{
    auto stage = makeStage (GetParam());
    ASSERT_NO_FATAL_FAILURE (settle (*stage));

    ExchangeFiles::write (ExchangeFiles::sequences ({}), "sequences");
    ASSERT_TRUE (stage->renderUntilChoices ({ "Sequence 1" }));
    EXPECT_EQ (stage->getPlugin().parameter (1), 0.0f);
    EXPECT_TRUE (allSlicesShow (*stage, stage->renderPixels(), 0.0f));
    EXPECT_EQ (stage->getPlugin().display (2), "Step 1");
}

INSTANTIATE_TEST_SUITE_P (BothBuilds, VantorBuildTest, testing::Values (Build::effect, Build::mixer),
                          [] (const auto& info) { return nameOf (info.param); });

//==============================================================================
TEST (VantorWithoutFiles, NoSequencesFileLightsNothingInEitherBuild)
{
    TemporaryHome home;
    ExchangeFiles::write (sceneSlicesTree(), "slices");

    for (const auto build : { Build::effect, Build::mixer })
    {
        auto stage = makeStage (build);
        EXPECT_EQ (stage->sequenceChoices(), (std::vector<std::string> { "No Options Found" }));
        const auto pixels = stage->renderPixels();
        EXPECT_TRUE (allSlicesShow (*stage, pixels, 0.0f));
        EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 40, 40), 0.0f));
    }
}

TEST_F (VantorSceneTest, MixerShowsDestinationAtHalfAndSourceAtFullOpacityWhenNothingIsLit)
{
    auto stage = makeStage (Build::mixer);
    ASSERT_NO_FATAL_FAILURE (settle (*stage));
    Frame { 4 }.applyTo (stage->getPlugin());

    stage->getPlugin().setParameter (0, 0.5f);
    auto pixels = stage->renderPixels();
    for (const auto& pixel : pixels)
        ASSERT_EQ (pixel, PluginStage::destination);

    stage->getPlugin().setParameter (0, 1.0f);
    pixels = stage->renderPixels();
    for (const auto& pixel : pixels)
        ASSERT_EQ (pixel, PluginStage::source);
}

TEST_F (VantorSceneTest, MaskedSliceLightsOnlyInsideItsMask)
{
    for (const auto build : { Build::effect, Build::mixer })
    {
        auto stage = makeStage (build);
        ASSERT_NO_FATAL_FAILURE (settle (*stage));
        const auto pixels = stage->renderPixels();
        const auto& masked = sceneSlices[4];
        EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, masked.centre().x, masked.centre().y), 1.0f));
        // The rect's corners lie outside the diamond.
        EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 51, 3), 0.0f));
        EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 56, 8), 0.0f));
    }
}

TEST_F (VantorSceneTest, MixerMaskFollowsTheViewportAfterResize)
{
    // A slice in the upper right quarter of the larger viewport, outside a mask of the first size.
    ExchangeFiles::write (ExchangeFiles::slices ({ ExchangeFiles::slice (s1, ExchangeFiles::rectPath ({ 40, 28, 16, 12 })) }), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("One", 1, { { s1 } }) }), "sequences");

    PluginStage stage (libraryPath (Build::mixer), Build::mixer, width / 2, height / 2);
    ASSERT_EQ (stage.resize (width, height), FF_SUCCESS);
    ASSERT_TRUE (stage.renderUntil ([&] (const auto& pixels) { return stage.shows (stage.pixelAt (pixels, 48, 34), 1.0f); }))
        << "the slice is not lit after the resize";
    const auto pixels = stage.renderPixels();
    EXPECT_TRUE (stage.shows (stage.pixelAt (pixels, 41, 29), 1.0f));
    EXPECT_TRUE (stage.shows (stage.pixelAt (pixels, 54, 38), 1.0f));
    EXPECT_TRUE (stage.shows (stage.pixelAt (pixels, 38, 34), 0.0f));
    EXPECT_TRUE (stage.shows (stage.pixelAt (pixels, 20, 10), 0.0f));
    EXPECT_TRUE (stage.getPlugin().stateErrors().empty()) << stage.getPlugin().stateErrors().front();
}

TEST_F (VantorSceneTest, MixerKeepsItsMaskWhenAResizeCannotMakeANewOne)
{
    const std::pair<const char*, FFGLViewportStruct> refusedSizes[] { { "empty", { 0, 0, 0, 0 } },
                                                                      { "beyond the largest texture", { 0, 0, 1u << 20, 16 } } };
    auto stage = makeStage (Build::mixer);
    ASSERT_NO_FATAL_FAILURE (settle (*stage));
    for (const auto& [name, viewport] : refusedSizes)
    {
        EXPECT_EQ (stage->getPlugin().resize (viewport), FF_FAIL) << name;
        const auto pixels = stage->renderPixels();
        EXPECT_TRUE (allSlicesShow (*stage, pixels, 1.0f)) << name << ": the lit slices still show through the old mask";
        EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 12, 40), 0.0f)) << name;
    }

    ASSERT_EQ (stage->resize (width * 2, height * 2), FF_SUCCESS);
    const auto pixels = stage->renderPixels();
    EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 3, 3), 1.0f)) << "a later resize makes a new mask";
    EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 12, 12), 0.0f));
    EXPECT_TRUE (stage->getPlugin().stateErrors().empty()) << stage->getPlugin().stateErrors().front();
}

TEST_F (VantorSceneTest, EffectMeshFollowsTheViewportAfterResize)
{
    auto stage = makeStage (Build::effect);
    ASSERT_NO_FATAL_FAILURE (settle (*stage));
    ASSERT_EQ (stage->resize (width * 2, height * 2), FF_SUCCESS);
    const auto pixels = stage->renderPixels();
    // Slice 101 covers 2 .. 10 in both directions whatever the viewport; a mesh left at the old
    // size would cover 4 .. 20 of the larger frame.
    EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 3, 3), 1.0f));
    EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 12, 12), 0.0f));
    EXPECT_TRUE (stage->shows (stage->pixelAt (pixels, 100, 20), 0.0f));
}

//==============================================================================
// Sequences A, B and C light slices s1, s2 and s3 in each of their 6, 2 and 8 steps: with "Echoes"
// at 1 the echo count shown (half the step count) tells them apart.
const std::map<char, std::pair<juce::int64, int>> movedSequences { { 'A', { s1, 6 } }, { 'B', { s2, 2 } }, { 'C', { s3, 8 } } };

/** Writes the sequences in this order, dated a second after the file it replaces, so that the
    watcher reads it however soon after the last write it comes. */
void writeSequencesInOrder (const std::string& order)
{
    std::vector<juce::ValueTree> nodes;
    for (const auto letter : order)
    {
        const auto [slice, steps] = movedSequences.at (letter);
        nodes.push_back (ExchangeFiles::sequence (juce::String::charToString (letter), 9000 + letter,
                                                  std::vector<std::vector<juce::int64>> (static_cast<size_t> (steps), { slice })));
    }
    const auto file = ExchangeFiles::fileFor ("sequences");
    const auto previous = file.existsAsFile() ? file.getLastModificationTime().toMilliseconds() : juce::int64 (0);
    ExchangeFiles::write (ExchangeFiles::sequences (nodes), "sequences");
    ExchangeFiles::setModificationTimeMs (file, juce::jmax (juce::Time::currentTimeMillis(), previous + 1000));
}

bool lightsOnly (const PluginStage& stage, const std::vector<Rgba>& pixels, juce::int64 lit)
{
    for (const auto& slice : sceneSlices)
        if (! stage.shows (stage.pixelAt (pixels, slice.centre().x, slice.centre().y), slice.uid == lit ? 1.0f : 0.0f))
            return false;
    return true;
}

class VantorMovedSelectionTest : public testing::TestWithParam<Build>
{
protected:
    void SetUp() override
    {
        ExchangeFiles::write (sceneSlicesTree(), "slices");
        writeSequencesInOrder ("ABC");
    }

    TemporaryHome home;
};

// The desktop program moves the selected sequence twice before the host answers the first move:
// what the host is shown and what the next frame draws are the selected sequence's, never those
// of the sequence that took its old place in the newer list.
TEST_P (VantorMovedSelectionTest, ShowsAndDrawsTheSelectedSequenceWhateverWasPublishedMeanwhile)
{
    auto stage = makeStage (GetParam());
    auto& plugin = stage->getPlugin();
    Frame { 1, 0.0f, 1.0f }.applyTo (plugin); // B, its first step and every echo
    ASSERT_TRUE (stage->renderUntilChoices ({ "A", "B", "C" }));
    ASSERT_TRUE (stage->renderUntil ([&] (const auto& pixels) { return lightsOnly (*stage, pixels, s2); }));
    EXPECT_EQ (plugin.display (3), "1");

    writeSequencesInOrder ("CBA");
    ASSERT_TRUE (stage->renderUntilChoices ({ "C", "B", "A" }));
    ASSERT_EQ (plugin.parameter (1), 1.0f) << "B kept its place";

    // Another instance of the library tells when the next list has been read.
    writeSequencesInOrder ("ACB");
    PluginStage observer (libraryPath (GetParam()), GetParam(), width, height);
    ASSERT_TRUE (observer.renderUntilChoices ({ "A", "C", "B" }));
    EXPECT_EQ (plugin.display (3), "1") << "B's echo count, not C's";

    plugin.setParameter (1, 1.0f); // the host answers the first move
    EXPECT_TRUE (lightsOnly (*stage, stage->renderPixels(), s2));
    EXPECT_EQ (plugin.parameter (1), 2.0f) << "B moved to the end";
    EXPECT_EQ (plugin.display (3), "1");
    EXPECT_TRUE (plugin.stateErrors().empty()) << plugin.stateErrors().front();
}

INSTANTIATE_TEST_SUITE_P (BothBuilds, VantorMovedSelectionTest, testing::Values (Build::effect, Build::mixer),
                          [] (const auto& info) { return nameOf (info.param); });

//==============================================================================
// The effect's scaling: a gradient input shows through one 24 × 12 slice.
Rgba gradientAt (unsigned int x, unsigned int y)
{
    return { static_cast<std::uint8_t> (x * 4), static_cast<std::uint8_t> (y * 5), 90, 255 };
}

struct ScalingCase
{
    const char* name;
    float scaling;
    /** The input point a point of the slice shows, from its position (fx, fy) in the slice. */
    juce::Point<float> (*inputAt) (float fx, float fy);
};

const juce::Rectangle<float> scalingSlice { 8, 8, 24, 12 };

const ScalingCase scalingCases[] = {
    // The input under the slice.
    { "Mask", 0.0f, [] (float fx, float fy) { return juce::Point<float> (8 + 24 * fx, 8 + 12 * fy); } },
    // The 2 : 1 rect fitted into the 64 × 48 input: 64 × 32, centred vertically.
    { "Fill", 1.0f, [] (float fx, float fy) { return juce::Point<float> (64 * fx, 8 + 32 * fy); } },
    // The rect mapped onto the whole input.
    { "Stretch", 2.0f, [] (float fx, float fy) { return juce::Point<float> (64 * fx, 48 * fy); } },
};

void PrintTo (const ScalingCase& row, std::ostream* out)
{
    *out << row.name;
}

class VantorScalingTest : public testing::TestWithParam<ScalingCase>
{
protected:
    TemporaryHome home;
};

TEST_P (VantorScalingTest, ShowsTheInputAsTheOptionSays)
{
    const auto& row = GetParam();
    ExchangeFiles::write (ExchangeFiles::slices ({ ExchangeFiles::slice (s1, ExchangeFiles::rectPath (scalingSlice)) }), "slices");
    ExchangeFiles::write (ExchangeFiles::sequences ({ ExchangeFiles::sequence ("One", 1, { { s1 } }) }), "sequences");

    HeadlessGLContext::get();
    PluginLibrary library (VANTOR_PLUGIN_FXVANTOR);
    RenderTarget target (width, height);
    HostTexture gradient (width, height, 128, 64, gradientAt);
    HostedPlugin plugin (library, target.viewport());
    plugin.setParameter (0, row.scaling);

    const auto probe = [&] (float fx, float fy)
    {
        const auto x = static_cast<unsigned int> (scalingSlice.getX() + scalingSlice.getWidth() * fx);
        const auto y = static_cast<unsigned int> (scalingSlice.getY() + scalingSlice.getHeight() * fy);
        return target.pixel (x, y);
    };
    // The slices file may be read a moment after the sequences the constructor waited for.
    const auto deadline = juce::Time::getMillisecondCounter() + 4000;
    do
        ASSERT_EQ (plugin.process (target, { gradient.description() }), FF_SUCCESS);
    while (probe (0.5f, 0.5f).a == 0 && juce::Time::getMillisecondCounter() < deadline);

    for (const float fx : { 0.1f, 0.3f, 0.55f, 0.9f })
    {
        for (const float fy : { 0.1f, 0.45f, 0.85f })
        {
            // The pixel's centre, as a fraction of the slice.
            const float px = std::floor (scalingSlice.getX() + scalingSlice.getWidth() * fx) + 0.5f;
            const float py = std::floor (scalingSlice.getY() + scalingSlice.getHeight() * fy) + 0.5f;
            const auto shown = row.inputAt ((px - scalingSlice.getX()) / scalingSlice.getWidth(),
                                            (py - scalingSlice.getY()) / scalingSlice.getHeight());
            const auto want = gradientAt (static_cast<unsigned int> (shown.x), static_cast<unsigned int> (shown.y));
            const auto got = probe (fx, fy);
            // One texel of slack: the gradient steps by 4 in red and 5 in green per texel.
            EXPECT_NEAR (got.r, want.r, 4.5) << "at " << fx << ", " << fy;
            EXPECT_NEAR (got.g, want.g, 5.5) << "at " << fx << ", " << fy;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EffectBuild, VantorScalingTest, testing::ValuesIn (scalingCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
