// The runtime inside plugin libraries, driven through the headless host: slices read from the
// exchange files, meshed, masked and drawn; the mixer's mask after a resize; the sequence choices
// following a replaced file; two libraries keeping their own lists.

#include "ExchangeFiles.h"
#include "HeadlessGLContext.h"
#include "HostedPlugin.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vantor;

namespace
{
constexpr unsigned int scalingParam = 0, opacityParam = 0, sequenceParam = 1, stepParam = 2;

Rgba inputAt (unsigned int x, unsigned int y)
{
    return { static_cast<std::uint8_t> (x * 4), static_cast<std::uint8_t> (y * 5), 100, 255 };
}

juce::Path triangle()
{
    juce::Path path;
    path.addTriangle (8, 8, 24, 8, 8, 24);
    return path;
}

/** Two slices: a 16 × 16 rect at (8, 8) masked to a triangle (x + y <= 32), lit in step 0, and a
    plain 16 × 16 rect at (40, 8), lit in step 1. */
void writeScene (const juce::StringArray& sequenceNames = { "Probe", "Other" })
{
    ExchangeFiles::write (ExchangeFiles::slices ({
                              ExchangeFiles::slice (1, ExchangeFiles::rectPath ({ 8, 8, 16, 16 }), 0.0f, triangle()),
                              ExchangeFiles::slice (2, ExchangeFiles::rectPath ({ 40, 8, 16, 16 })),
                          }),
                          "slices");
    std::vector<juce::ValueTree> sequences;
    for (int i = 0; i < sequenceNames.size(); ++i)
        sequences.push_back (ExchangeFiles::sequence (sequenceNames[i], sequenceNames[i].hashCode64(), { { 1 }, { 2 } }));
    ExchangeFiles::write (ExchangeFiles::sequences (sequences), "sequences");
}

class RuntimeRenderTest : public testing::Test
{
protected:
    RuntimeRenderTest() { writeScene(); }

    /** Renders frames until the pixel shows something: the library's watchers read the files on
        their own threads, which may not have happened by a plugin's first frame. */
    bool renderUntilLit (HostedPlugin& plugin, unsigned int x, unsigned int y)
    {
        return renderUntil (plugin, { input.description() }, [&] { return target.pixel (x, y) != Rgba {}; });
    }

    /** Renders frames of a mixer until the pixel shows the source, for the same reason. */
    bool renderUntilSourceShows (HostedPlugin& mixer, HostTexture& destination, HostTexture& source, unsigned int x,
                                 unsigned int y, Rgba sourceColour)
    {
        return renderUntil (mixer, { destination.description(), source.description() },
                            [&] { return target.pixel (x, y) == sourceColour; });
    }

    bool renderUntil (HostedPlugin& plugin, const std::vector<FFGLTextureStruct*>& inputs, const std::function<bool()>& shown)
    {
        for (int frame = 0; frame < 400; ++frame)
        {
            if (plugin.process (target, inputs) != FF_SUCCESS)
                return false;
            if (shown())
                return true;
            juce::Thread::sleep (10);
        }
        return false;
    }

    HeadlessGLContext& gl { HeadlessGLContext::get() };
    TemporaryHome home;
    RenderTarget target { 64, 48 };
    HostTexture input { 64, 48, 128, 64, inputAt };
};

TEST_F (RuntimeRenderTest, EffectCutsTheLitSliceOutThroughItsMask)
{
    PluginLibrary library (VANTOR_RUNTIME_PROBE);
    HostedPlugin plugin (library, target.viewport());
    plugin.setParameter (scalingParam, 0.0f); // "Mask": the input under the slice

    ASSERT_TRUE (renderUntilLit (plugin, 10, 10));
    EXPECT_EQ (target.pixel (10, 10), inputAt (10, 10));
    EXPECT_EQ (target.pixel (12, 18), inputAt (12, 18));
    EXPECT_EQ (target.pixel (21, 21), (Rgba {})) << "inside the rect, outside the mask";
    EXPECT_EQ (target.pixel (45, 12), (Rgba {})) << "a slice of another step is dark";
    EXPECT_EQ (target.pixel (32, 40), (Rgba {}));

    plugin.setParameter (stepParam, 0.75f);
    ASSERT_EQ (plugin.process (target, { input.description() }), FF_SUCCESS);
    EXPECT_EQ (target.pixel (45, 12), inputAt (45, 12));
    EXPECT_EQ (target.pixel (10, 10), (Rgba {}));
    EXPECT_TRUE (plugin.stateErrors().empty()) << plugin.stateErrors().front();
}

TEST_F (RuntimeRenderTest, FillFitsTheInputIntoTheSlice)
{
    PluginLibrary library (VANTOR_RUNTIME_PROBE);
    HostedPlugin plugin (library, target.viewport());
    plugin.setParameter (scalingParam, 1.0f); // "Fill"
    plugin.setParameter (stepParam, 0.75f);
    ASSERT_TRUE (renderUntilLit (plugin, 40, 8));

    // The square slice shows the centred 48 × 48 part of the 64 × 48 input, three input pixels
    // to one slice pixel: slice pixel (lx, ly) shows input (8 + 3 (lx + 0.5), 3 (ly + 0.5)).
    for (const auto& [lx, ly] : { std::pair { 0u, 0u }, { 8u, 8u }, { 15u, 3u } })
        EXPECT_EQ (target.pixel (40 + lx, 8 + ly), inputAt (8 + (3 * (2 * lx + 1)) / 2, (3 * (2 * ly + 1)) / 2)) << lx << "," << ly;
}

TEST_F (RuntimeRenderTest, MixerMaskFollowsAResize)
{
    PluginLibrary library (VANTOR_RUNTIME_PROBE_BLEND);
    const Rgba destinationColour { 200, 30, 30, 255 }, sourceColour { 20, 40, 220, 255 };
    HostTexture destination (64, 48, 100, 50, destinationColour);
    HostTexture source (64, 48, 64, 64, sourceColour);

    HostedPlugin plugin (library, { 0, 0, 32, 24 });
    plugin.setParameter (opacityParam, 0.5f);
    ASSERT_EQ (plugin.resize (target.viewport()), FF_SUCCESS);
    ASSERT_TRUE (renderUntilSourceShows (plugin, destination, source, 10, 10, sourceColour)) << "inside the lit slice";
    EXPECT_EQ (target.pixel (14, 14), sourceColour);
    EXPECT_EQ (target.pixel (30, 30), destinationColour);
    EXPECT_EQ (target.pixel (45, 12), destinationColour) << "an unlit slice shows the destination";
    EXPECT_EQ (target.pixel (60, 44), destinationColour);

    RenderTarget small (32, 24);
    ASSERT_EQ (plugin.resize (small.viewport()), FF_SUCCESS);
    ASSERT_EQ (plugin.process (small, { destination.description(), source.description() }), FF_SUCCESS);
    EXPECT_EQ (small.pixel (10, 10), sourceColour);
    EXPECT_EQ (small.pixel (28, 20), destinationColour);

    plugin.setParameter (opacityParam, 1.0f);
    plugin.process (small, { destination.description(), source.description() });
    EXPECT_EQ (small.pixel (28, 20), sourceColour) << "opacity 1 shows the source everywhere";
    plugin.setParameter (opacityParam, 0.0f);
    plugin.process (small, { destination.description(), source.description() });
    EXPECT_EQ (small.pixel (10, 10), destinationColour) << "opacity 0 shows the destination";
    EXPECT_TRUE (plugin.stateErrors().empty()) << plugin.stateErrors().front();
}

TEST_F (RuntimeRenderTest, OffersTheSequencesAndFollowsAReplacedFile)
{
    PluginLibrary library (VANTOR_RUNTIME_PROBE);
    EXPECT_EQ (library.parameterName (sequenceParam), "Sequence");
    EXPECT_EQ (library.elementNames (sequenceParam), (std::vector<std::string> { "Probe", "Other" }));

    HostedPlugin plugin (library, target.viewport());
    plugin.setParameter (sequenceParam, 1.0f);
    plugin.setParameter (stepParam, 0.75f);
    EXPECT_EQ (plugin.display (stepParam), "Step 2");
    plugin.process (target, { input.description() });
    plugin.takeEvents();

    // The desktop program moves "Other" to the front and adds one.
    const auto file = ExchangeFiles::fileFor ("sequences");
    const auto before = juce::File (file).getLastModificationTime().toMilliseconds();
    writeScene ({ "Other", "Probe", "New" });
    ExchangeFiles::setModificationTimeMs (file, before + 1000);

    std::vector<ParamEventStruct> events;
    for (int frame = 0; frame < 300 && events.empty(); ++frame)
    {
        juce::Thread::sleep (10);
        plugin.process (target, { input.description() });
        events = plugin.takeEvents();
    }
    ASSERT_EQ (events.size(), 1u) << "the watcher sees the replacement within its poll interval";
    EXPECT_EQ (events[0].ParameterNumber, sequenceParam);
    EXPECT_EQ (events[0].eventFlags, FF_EVENT_FLAG_ELEMENTS | FF_EVENT_FLAG_VALUE);
    EXPECT_EQ (library.elementNames (sequenceParam, plugin.id()), (std::vector<std::string> { "Other", "Probe", "New" }));
    EXPECT_FLOAT_EQ (plugin.parameter (sequenceParam), 0.0f) << "the selection follows the sequence by uid";
}

TEST_F (RuntimeRenderTest, TwoLibrariesKeepTheirOwnLists)
{
    auto effectLibrary = std::make_unique<PluginLibrary> (VANTOR_RUNTIME_PROBE);
    PluginLibrary mixerLibrary (VANTOR_RUNTIME_PROBE_BLEND);
    const Rgba destinationColour { 200, 30, 30, 255 }, sourceColour { 20, 40, 220, 255 };
    HostTexture destination (64, 48, 64, 48, destinationColour);
    HostTexture source (64, 48, 64, 48, sourceColour);

    HostedPlugin mixer (mixerLibrary, target.viewport());
    ASSERT_TRUE (renderUntilSourceShows (mixer, destination, source, 10, 10, sourceColour)) << "the mixer library read its files";
    {
        HostedPlugin effect (*effectLibrary, target.viewport());
        effect.process (target, { input.description() });
    }
    // The effect library's last instance and prototype are gone: its watchers stop and its lists
    // empty. The mixer library's must not.
    effectLibrary.reset();

    ASSERT_EQ (mixer.process (target, { destination.description(), source.description() }), FF_SUCCESS);
    EXPECT_EQ (target.pixel (10, 10), sourceColour);
    EXPECT_EQ (mixerLibrary.elementNames (sequenceParam).size(), 2u);
}
} // namespace
