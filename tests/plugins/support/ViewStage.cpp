#include "ViewStage.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

ViewStage::ViewStage (const char* libraryPath, unsigned int w, unsigned int h, PixelFunction inputAt)
    : width (w),
      height (h),
      library (libraryPath),
      target (std::make_unique<RenderTarget> (w, h))
{
    if (inputAt)
        input = std::make_unique<HostTexture> (w, h, w + 16, h + 8, inputAt);
    plugin = std::make_unique<HostedPlugin> (library, target->viewport());
}

FFResult ViewStage::render (bool clearFirst)
{
    std::vector<FFGLTextureStruct*> inputs;
    if (input != nullptr)
        inputs.push_back (input->description());
    return plugin->process (*target, inputs, clearFirst);
}

FFResult ViewStage::renderWithoutInput()
{
    return plugin->process (*target, {});
}

std::vector<Rgba> ViewStage::renderPixels (bool clearFirst)
{
    render (clearFirst);
    return target->read();
}

bool ViewStage::renderUntil (const std::function<bool (const std::vector<Rgba>&)>& check, int milliseconds)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    for (;;)
    {
        if (check (renderPixels()))
            return true;
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (10);
    }
}

bool ViewStage::renderUntilChoices (unsigned int parameter, const std::vector<std::string>& names, int milliseconds)
{
    return renderUntil ([&] (const std::vector<Rgba>&) { return library.elementNames (parameter, plugin->id()) == names; },
                        milliseconds);
}

FFResult ViewStage::resize (unsigned int newWidth, unsigned int newHeight)
{
    width = newWidth;
    height = newHeight;
    target = std::make_unique<RenderTarget> (newWidth, newHeight);
    return plugin->resize (target->viewport());
}

bool near (Rgba a, Rgba b, int tolerance)
{
    return std::abs (a.r - b.r) <= tolerance && std::abs (a.g - b.g) <= tolerance && std::abs (a.b - b.b) <= tolerance
           && std::abs (a.a - b.a) <= tolerance;
}

std::string describe (Rgba colour)
{
    return "(" + std::to_string (colour.r) + ", " + std::to_string (colour.g) + ", " + std::to_string (colour.b) + ", "
           + std::to_string (colour.a) + ")";
}

void PluginDescription::expectMatches (const PluginLibrary& library) const
{
    EXPECT_EQ (library.uniqueId(), id);
    EXPECT_EQ (library.name(), name);
    EXPECT_EQ (library.info().PluginType, type);
    EXPECT_EQ (library.info().APIMajorVersion, 2u);
    EXPECT_EQ (library.info().APIMinorVersion, apiMinor);
    EXPECT_EQ (library.extendedInfo().PluginMajorVersion, majorVersion);
    EXPECT_EQ (library.extendedInfo().PluginMinorVersion, minorVersion);
    EXPECT_STREQ (library.extendedInfo().Description, description);
    EXPECT_GT (std::strlen (library.extendedInfo().About), 0u);
    EXPECT_EQ (library.capability (FF_CAP_MINIMUM_INPUT_FRAMES), inputs);
    EXPECT_EQ (library.capability (FF_CAP_MAXIMUM_INPUT_FRAMES), inputs);
}

void ParameterDescription::expectAll (const PluginLibrary& library, const std::vector<ParameterDescription>& parameters)
{
    ASSERT_EQ (library.numParameters(), parameters.size());
    for (unsigned int i = 0; i < parameters.size(); ++i)
        parameters[i].expectMatches (library, i);
}

void ParameterDescription::expectMatches (const PluginLibrary& library, unsigned int index) const
{
    SCOPED_TRACE (std::string ("parameter ") + std::to_string (index) + " " + name);
    EXPECT_EQ (library.parameterName (index), name);
    EXPECT_EQ (library.parameterType (index), type);
    EXPECT_FLOAT_EQ (library.parameterDefault (index), defaultValue);
    if (const auto range = library.parameterRange (index))
    {
        EXPECT_FLOAT_EQ (range->min, minimum);
        EXPECT_FLOAT_EQ (range->max, maximum);
    }
    if (! elements.empty())
    {
        EXPECT_EQ (library.elementNames (index), elements);
    }
}
