/*
 * Hosts one plugin over a render target sized to the viewport. Members are built in declaration
 * order, so the library exists before the target and the plugin comes last, getting the target's
 * viewport, and the plugin is destroyed first.
 */
#include "ViewStage.h"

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
    // Without an input texture the plugin gets an empty list.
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
    // The render result is ignored; the target is read back either way.
    render (clearFirst);
    return target->read();
}

bool ViewStage::renderUntil (const std::function<bool (const std::vector<Rgba>&)>& check, int milliseconds)
{
    // At least one frame is checked before the deadline can end the loop, with 10 ms between
    // frames.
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
    // The pixels are ignored; frames keep the plugin running while its element names for this
    // instance are polled.
    return renderUntil ([&] (const std::vector<Rgba>&) { return library.elementNames (parameter, plugin->id()) == names; },
                        milliseconds);
}

FFResult ViewStage::resize (unsigned int newWidth, unsigned int newHeight)
{
    width = newWidth;
    height = newHeight;
    // Width and height change first, so `pixelAt` uses the new row length, and the plugin is then
    // given the new target's viewport.
    target = std::make_unique<RenderTarget> (newWidth, newHeight);
    return plugin->resize (target->viewport());
}

bool near (Rgba a, Rgba b, int tolerance)
{
    // (10,20,30,255) and (12,19,30,255) agree at the default tolerance of 2; a difference of 3 in
    // any channel fails.
    return std::abs (a.r - b.r) <= tolerance && std::abs (a.g - b.g) <= tolerance && std::abs (a.b - b.b) <= tolerance
           && std::abs (a.a - b.a) <= tolerance;
}

std::string describe (Rgba colour)
{
    return "(" + std::to_string (colour.r) + ", " + std::to_string (colour.g) + ", " + std::to_string (colour.b) + ", "
           + std::to_string (colour.a) + ")";
}
