// The FFGL layer seen through plugMain, as a host sees it: registration, the parameter table,
// values and their clamping, events, display texts, time and the instance life.

#include "HeadlessGLContext.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Indexes of the probe plugin's parameters in the order it declares them. The parameter table test
// checks each index against its name, so reordering here must follow the plugin.
enum ProbeParams : unsigned int
{
    amount, delay, tiles, hue, autoOn, hold, shot, mode
};

// Members are built in declaration order. The shared GL context comes first, so it is current
// before the library loads and before the target and the texture create GL objects.
class FFGLDispatchTest : public testing::Test
{
protected:
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    PluginLibrary library { VANTOR_LAYER_PROBE_A };
    RenderTarget target { 16, 16 };
    // A uniform 16×16 picture inside a 32×32 allocation. A plugin that samples outside the used
    // fraction picks up the padding colour instead of (10, 20, 30).
    HostTexture input { 16, 16, 32, 32, Rgba { 10, 20, 30, 255 } };
};

TEST_F (FFGLDispatchTest, DescribesThePlugin)
{
    EXPECT_EQ (library.uniqueId(), "TP01");
    EXPECT_EQ (library.name(), "Layer Probe Plug") << "the name field holds 16 characters, unterminated";
    EXPECT_EQ (library.info().PluginType, FF_EFFECT);
    EXPECT_EQ (library.info().APIMajorVersion, 2u);
    EXPECT_EQ (library.info().APIMinorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMajorVersion, 1u);
    EXPECT_EQ (library.extendedInfo().PluginMinorVersion, 2u);
    EXPECT_STREQ (library.extendedInfo().Description, "Probe");
    EXPECT_STREQ (library.extendedInfo().About, "Tests");
    EXPECT_EQ (library.capability (FF_CAP_MINIMUM_INPUT_FRAMES), 1u);
    EXPECT_EQ (library.capability (FF_CAP_MAXIMUM_INPUT_FRAMES), 1u);
    EXPECT_EQ (library.capability (FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION), FF_FALSE);
}

// One expected row of the parameter table: index, name, FFGL type, default and range.
struct ParamRow
{
    unsigned int index;
    const char* name;
    FFUInt32 type;
    float defaultValue;
    RangeStruct range;
};

TEST_F (FFGLDispatchTest, ListsParametersWithTypesDefaultsAndRanges)
{
    const ParamRow rows[] = {
        { amount, "Amount", FF_TYPE_STANDARD, 0.25f, { 0.0f, 1.0f } },
        { delay, "Delay", FF_TYPE_STANDARD, 1.5f, { 0.0f, 4.0f } },
        { tiles, "Tiles", FF_TYPE_INTEGER, 80.0f, { 1.0f, 640.0f } },
        { hue, "Hue", FF_TYPE_HUE, 0.0f, { 0.0f, 1.0f } },
        { autoOn, "Auto", FF_TYPE_BOOLEAN, 1.0f, { 0.0f, 1.0f } },
        { hold, "Hold", FF_TYPE_EVENT, 0.0f, { 0.0f, 1.0f } },
        { shot, "Shot", FF_TYPE_EVENT, 0.0f, { 0.0f, 1.0f } },
        { mode, "Mode", FF_TYPE_OPTION, 1.0f, { 0.0f, 1.0f } },
    };

    ASSERT_EQ (library.numParameters(), std::size (rows));
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (library.parameterName (row.index), row.name);
        EXPECT_EQ (library.parameterType (row.index), row.type);
        EXPECT_FLOAT_EQ (library.parameterDefault (row.index), row.defaultValue);
        const auto range = library.parameterRange (row.index);
        ASSERT_TRUE (range.has_value());
        EXPECT_FLOAT_EQ (range->min, row.range.min);
        EXPECT_FLOAT_EQ (range->max, row.range.max);
        EXPECT_TRUE (library.parameterVisible (row.index));
    }

    // Only the option parameter lists elements, and its element values are the indexes 0, 1 and 2.
    EXPECT_EQ (library.elementNames (mode), (std::vector<std::string> { "Mask", "Fill", "Stretch" }));
    EXPECT_EQ (library.elementValues (mode), (std::vector<float> { 0.0f, 1.0f, 2.0f }));
    EXPECT_TRUE (library.elementNames (delay).empty());
}

TEST_F (FFGLDispatchTest, FailsCleanlyOnBadIndexesAndUnknownCalls)
{
    const unsigned int bad = 99;
    // Each query about index 99 must fail in the form its call uses: a null pointer, the FF_FAIL
    // code, or no range.
    EXPECT_EQ (library.call (FF_GET_PARAMETER_NAME, PluginLibrary::uintValue (bad)).PointerValue, nullptr);
    EXPECT_EQ (library.parameterType (bad), FF_FAIL);
    EXPECT_FALSE (library.parameterRange (bad).has_value());
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (FF_GET_PARAMETER_DEFAULT, PluginLibrary::uintValue (bad))));
    // The option parameter has three elements, so element 7 lies outside it.
    GetParameterElementNameStruct element { mode, 7 };
    EXPECT_EQ (library.call (FF_GET_PARAMETER_ELEMENT_NAME, PluginLibrary::pointerValue (&element)).PointerValue, nullptr);
    // Raw function codes the plugin does not serve must come back as FF_FAIL.
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (1)));
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (52)));

    // An address that no instantiate call returned. Per-instance calls given it must fail rather
    // than treat it as an instance.
    int notAnInstance = 0;
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (FF_GET_PARAMETER, PluginLibrary::uintValue (0), &notAnInstance)));
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (FF_DEINSTANTIATE_GL, PluginLibrary::pointerValue (nullptr), &notAnInstance)));
    // Instantiating without a viewport must fail.
    EXPECT_TRUE (PluginLibrary::failedCode (library.call (FF_INSTANTIATE_GL, PluginLibrary::pointerValue (nullptr))));
}

TEST_F (FFGLDispatchTest, InstanceStartsAtDefaultsAndClampsWhatTheHostSends)
{
    HostedPlugin plugin (library, target.viewport());
    EXPECT_FLOAT_EQ (plugin.parameter (delay), 1.5f);
    EXPECT_FLOAT_EQ (plugin.parameter (mode), 1.0f);

    struct Row
    {
        unsigned int index;
        float sent, kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Worked cases of the clamping. Amount keeps 1 for 2 and 0 for −1. NaN keeps the minimum for
    // amount but the maximum 640 for tiles. The boolean maps 0.7 to 1 and 0.2 to 0. The option
    // keeps 1 for 1.6 and falls back to 0 for 3, −1 and infinity, which lie outside its elements.
    const Row rows[] = {
        { amount, 2.0f, 1.0f },   { amount, -1.0f, 0.0f }, { amount, nan, 0.0f },
        { delay, 10.0f, 4.0f },   { delay, 2.5f, 2.5f },   { delay, -3.0f, 0.0f },
        { tiles, 0.0f, 1.0f },    { tiles, 1e9f, 640.0f }, { tiles, nan, 640.0f },
        { autoOn, 0.7f, 1.0f },   { autoOn, 0.2f, 0.0f },
        { mode, 2.0f, 2.0f },     { mode, 1.6f, 1.0f },    { mode, 3.0f, 0.0f },
        { mode, -1.0f, 0.0f },    { mode, std::numeric_limits<float>::infinity(), 0.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.index) + " <- " + std::to_string (row.sent));
        // Setting succeeds for every valid index, even when the value is changed on the way in.
        EXPECT_EQ (plugin.setParameter (row.index, row.sent), FF_SUCCESS);
        EXPECT_FLOAT_EQ (plugin.parameter (row.index), row.kept);
    }
    EXPECT_EQ (plugin.setParameter (99, 1.0f), FF_FAIL);
}

TEST_F (FFGLDispatchTest, DisplaysValuesAsText)
{
    HostedPlugin plugin (library, target.viewport());
    plugin.setParameter (delay, 2.5f);
    // Display texts carry six decimals, so the delay of 2.5 reads "2.500000" and the untouched
    // tiles default of 80 reads "80.000000".
    EXPECT_EQ (plugin.display (delay), "2.500000");
    EXPECT_EQ (plugin.display (tiles), "80.000000");
    EXPECT_FALSE (plugin.display (99).has_value());
}

TEST_F (FFGLDispatchTest, TriggersLastOneFrameAndEventsHoldUntilReleased)
{
    HostedPlugin plugin (library, target.viewport());
    // Renders one frame from the padded input and samples near the centre of the 16×16 target.
    const auto frame = [&]
    {
        EXPECT_EQ (plugin.process (target, { input.description() }), FF_SUCCESS);
        return target.pixel (8, 8);
    };

    // A trigger pressed and released between frames still fires once in the next frame.
    plugin.setParameter (shot, 1.0f);
    plugin.setParameter (shot, 0.0f); // released before the frame: the shot still counts
    plugin.setParameter (hold, 1.0f);
    auto pixel = frame();
    EXPECT_EQ (pixel.r, 255) << "the trigger reads 1 in the frame after it fired";
    EXPECT_EQ (pixel.g, 255);
    // Blue carries the delay over its maximum: the default 1.5 of 4 gives 1.5 / 4 × 255 ≈ 95.6.
    EXPECT_NEAR (pixel.b, 1.5 / 4.0 * 255.0, 1.0) << "the range value arrives in its own units";

    pixel = frame();
    EXPECT_EQ (pixel.r, 0) << "and is reset at the end of that frame";
    EXPECT_EQ (pixel.g, 255) << "an event holds while its button is held";

    plugin.setParameter (hold, 0.0f);
    EXPECT_EQ (frame().g, 0);
    // The streamed message is evaluated only when the expectation fails, so front is read only
    // when a leak was recorded.
    EXPECT_TRUE (plugin.stateErrors().empty()) << plugin.stateErrors().front();
}

TEST_F (FFGLDispatchTest, RaisesVisibilityAndElementEventsThatReadingClears)
{
    HostedPlugin plugin (library, target.viewport());
    // A first frame with no parameter change must raise no events.
    plugin.process (target, { input.description() });
    EXPECT_TRUE (plugin.takeEvents().empty());

    // Switching Auto off and firing Shot make the probe hide Delay and replace Mode's elements
    // during the next frame.
    plugin.setParameter (autoOn, 0.0f);
    plugin.setParameter (shot, 1.0f);
    plugin.process (target, { input.description() });

    auto events = plugin.takeEvents();
    // The expected order is the visibility event first, then the elements event.
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].ParameterNumber, delay);
    EXPECT_EQ (events[0].eventFlags, FF_EVENT_FLAG_VISIBILITY);
    EXPECT_EQ (events[1].ParameterNumber, mode);
    EXPECT_EQ (events[1].eventFlags, FF_EVENT_FLAG_ELEMENTS);
    EXPECT_TRUE (plugin.takeEvents().empty()) << "reading clears the events";

    // Passing the instance asks for that instance's state; without it the answer is library-wide.
    EXPECT_FALSE (library.parameterVisible (delay, plugin.id()));
    EXPECT_TRUE (library.parameterVisible (delay)) << "the library-wide answer keeps the default";
    EXPECT_EQ (library.elementNames (mode, plugin.id()), (std::vector<std::string> { "One", "Two" }));
    EXPECT_EQ (library.elementNames (mode).size(), 3u);

    plugin.process (target, { input.description() });
    EXPECT_TRUE (plugin.takeEvents().empty()) << "no event without a change";
}

TEST_F (FFGLDispatchTest, MeasuresFrameIntervalsOnTheHostClock)
{
    HostedPlugin plugin (library, target.viewport());
    // Sets the interval the host adds after this frame, renders, and returns Shot's display text,
    // which the probe fills with its last measured frame interval.
    const auto frameAfter = [&] (double interval)
    {
        plugin.frameInterval = interval;
        plugin.process (target, { input.description() });
        return *plugin.display (shot);
    };

    // Host time starts at 1.0, so the frames run at 1.0, 1.1, 1.2, 1.45, 6.45, 6.451 and 6.501.
    // The measured gaps are therefore 0.1, 0.1, 0.25, 5.0, 0.001 and 0.05. The gaps of 5.0 and
    // 0.001 are rejected, and the previous 0.25 stays shown.
    frameAfter (0.1);
    EXPECT_EQ (frameAfter (0.1), "0.100000");
    EXPECT_EQ (frameAfter (0.25), "0.100000") << "the interval shows one frame later";
    EXPECT_EQ (frameAfter (5.0), "0.250000");
    EXPECT_EQ (frameAfter (0.001), "0.250000") << "over 1 s keeps the previous interval";
    EXPECT_EQ (frameAfter (0.05), "0.250000") << "under 0.002 s keeps the previous interval";
    EXPECT_EQ (frameAfter (0.05), "0.050000");
}

TEST_F (FFGLDispatchTest, LivesThroughConnectResizeAndFailedFrames)
{
    HostedPlugin plugin (library, target.viewport());
    // The effect has one input: slot 0 reports in use and slot 1 does not exist.
    EXPECT_EQ (library.call (FF_GET_INPUT_STATUS, PluginLibrary::uintValue (0), plugin.id()).UIntValue, FF_INPUT_INUSE);
    EXPECT_EQ (library.call (FF_GET_INPUT_STATUS, PluginLibrary::uintValue (1), plugin.id()).UIntValue, FF_FAIL);
    EXPECT_EQ (plugin.connect(), FF_SUCCESS);
    EXPECT_EQ (plugin.process (target, {}), FF_FAIL) << "an effect without its input fails the frame";
    // A list holding one null texture is treated like a missing input.
    EXPECT_EQ (plugin.process (target, { nullptr }), FF_FAIL);
    // After the viewport grows to 32×32, the plugin still processes into the 16×16 target.
    EXPECT_EQ (plugin.resize ({ 0, 0, 32, 32 }), FF_SUCCESS);
    EXPECT_EQ (plugin.process (target, { input.description() }), FF_SUCCESS);
    EXPECT_EQ (plugin.disconnect(), FF_SUCCESS);
    EXPECT_EQ (plugin.process (target, { input.description() }), FF_SUCCESS) << "processing connects again";
    EXPECT_TRUE (plugin.stateErrors().empty()) << plugin.stateErrors().front();
}

TEST_F (FFGLDispatchTest, TwoLibrariesKeepSeparateState)
{
    // A second build of the probe, loaded side by side with the fixture's library.
    PluginLibrary other (VANTOR_LAYER_PROBE_B);
    EXPECT_EQ (other.uniqueId(), "TP02");

    HostedPlugin plugin (library, target.viewport());
    EXPECT_TRUE (PluginLibrary::failedCode (other.call (FF_GET_PARAMETER, PluginLibrary::uintValue (0), plugin.id())))
        << "an instance of one library is unknown to the other";

    // The first library is de-initialised and then initialised again. That way the FF_DEINITIALISE
    // sent by its destructor again follows an initialisation.
    EXPECT_EQ (library.call (FF_DEINITIALISE).UIntValue, FF_SUCCESS);
    EXPECT_EQ (other.numParameters(), 8u) << "de-initialising one library leaves the other";
    EXPECT_EQ (other.uniqueId(), "TP02");
    EXPECT_FLOAT_EQ (plugin.parameter (delay), 1.5f) << "and its own instances live on";
    EXPECT_EQ (library.call (FF_INITIALISE_V2).UIntValue, FF_SUCCESS);

    // Lookups go through this library's own handle. Two of these symbols must be absent and
    // SetLogCallback must be exported.
    EXPECT_EQ (library.findSymbol ("_ZN4juce6StringC1Ev"), nullptr);
    EXPECT_EQ (library.findSymbol ("glewInit"), nullptr);
    EXPECT_NE (library.findSymbol ("SetLogCallback"), nullptr);
}
} // namespace
