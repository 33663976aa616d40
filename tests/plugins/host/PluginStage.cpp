/*
 * Hosts one build of a plugin headlessly so tests can assert on pixels. Construction loads the
 * library, makes a target of the viewport's size and the build's padded input textures, then
 * instantiates. render hands one input (effect) or two (mixer) to the instance, and the polling
 * helpers re-render until a frame or the "Sequence" option list matches. expected, opacityOf and
 * shows model a lit slice pixel as a linear mix from black (effect) or the destination colour
 * (mixer) towards the input or source colour. Tests can then compare colours or read an opacity
 * back.
 */
#include "PluginStage.h"

#include <chrono>
#include <ostream>
#include <cmath>
#include <thread>

namespace vantor
{

// Members are initialised in their declaration order in the header, so gl (the headless context)
// exists before the library is loaded and before the target creates GL objects; reordering those
// fields would break that.
PluginStage::PluginStage (const char* libraryPath, Build buildToHost, unsigned int w, unsigned int h)
    : build (buildToHost),
      width (w),
      height (h),
      library (libraryPath),
      target (std::make_unique<RenderTarget> (w, h))
{
    // Inputs larger than their pictures: the plugin must read them through their used fraction.
    if (build == Build::mixer)
    {
        // The two inputs get different padding (16 extra columns and 8 extra rows, against 8 and
        // 16), so a plugin that mixes up which input's used fraction applies to which draws
        // wrongly.
        first = std::make_unique<HostTexture> (w, h, w + 16, h + 8, destination);
        second = std::make_unique<HostTexture> (w, h, w + 8, h + 16, source);
    }
    else
    {
        first = std::make_unique<HostTexture> (w, h, w + 16, h + 8, input);
    }
    // The instance is made last, once the target whose viewport it receives already exists.
    reinstantiate();
}

void PluginStage::reinstantiate()
{
    // Resetting first destroys the old instance before the new one is made, so two instances never
    // coexist; assigning the new pointer alone would construct the new one while the old still
    // lives.
    plugin.reset();
    plugin = std::make_unique<HostedPlugin> (library, target->viewport());
}

FFResult PluginStage::render()
{
    // Input order matters to the mixer: index 0 is the destination and index 1 the source.
    std::vector<FFGLTextureStruct*> inputs { first->description() };
    if (second != nullptr)
        inputs.push_back (second->description());
    return plugin->process (*target, inputs);
}

std::vector<Rgba> PluginStage::renderPixels()
{
    // The FFResult is dropped, so the target is read whatever the frame returned; callers who need
    // the result use render.
    render();
    return target->read();
}

bool PluginStage::renderUntil (const std::function<bool (const std::vector<Rgba>&)>& check, int milliseconds)
{
    // The deadline is fixed once and checked only after a frame, so even 0 ms renders and checks
    // one frame. With the 10 ms sleep, the default 4000 ms allows a few hundred frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    for (;;)
    {
        if (check (renderPixels()))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

bool PluginStage::renderUntilChoices (const std::vector<std::string>& names, int milliseconds)
{
    // The pixels are ignored, but each pass still renders a frame before the names are compared;
    // the comparison is exact and order-sensitive.
    return renderUntil ([&] (const std::vector<Rgba>&) { return sequenceChoices() == names; }, milliseconds);
}

FFResult PluginStage::resize (unsigned int w, unsigned int h)
{
    // width and height are updated too, because pixelAt indexes rows with width and must match the
    // new target.
    width = w;
    height = h;
    target = std::make_unique<RenderTarget> (w, h);
    return plugin->resize (target->viewport());
}

std::vector<std::string> PluginStage::sequenceChoices() const
{
    // The list is queried for this instance's id, not library-wide, so it reflects what this
    // instance has read.
    return library.elementNames (1, plugin->id());
}

Rgba PluginStage::expected (float opacity) const
{
    // from and to promote to int, so to - from may be negative. Mixer blue at 0.5 is 200 + (20 -
    // 200) × 0.5 = 110; effect red at 0.5 is lround(0 + 200 × 0.5) = 100.
    const auto channel = [] (std::uint8_t from, std::uint8_t to, float amount)
    {
        return static_cast<std::uint8_t> (std::lround (from + (to - from) * amount));
    };
    // The mixer's alpha stays 255 because both inputs are opaque, while the effect fades all four
    // channels, alpha included, from the cleared frame.
    if (build == Build::mixer)
        return { channel (destination.r, source.r, opacity), channel (destination.g, source.g, opacity),
                 channel (destination.b, source.b, opacity), 255 };
    return { channel (0, input.r, opacity), channel (0, input.g, opacity), channel (0, input.b, opacity), channel (0, input.a, opacity) };
}

float PluginStage::opacityOf (Rgba pixel) const
{
    // Only the red channel is used. Mixer red 130 gives (130 - 40) / (220 - 40) = 0.5, and effect
    // red 100 gives 100 / 200 = 0.5. The constants keep both denominators non-zero.
    if (build == Build::mixer)
        return static_cast<float> (pixel.r - destination.r) / static_cast<float> (source.r - destination.r);
    return static_cast<float> (pixel.r) / static_cast<float> (input.r);
}

bool PluginStage::shows (Rgba pixel, float opacity) const
{
    const auto want = expected (opacity);
    // Two steps per channel absorb the rounding of 8-bit channels.
    const auto near = [] (int a, int b) { return std::abs (a - b) <= 2; };
    return near (pixel.r, want.r) && near (pixel.g, want.g) && near (pixel.b, want.b) && near (pixel.a, want.a);
}

std::string toString (const Rgba& colour)
{
    return "(" + std::to_string (colour.r) + ", " + std::to_string (colour.g) + ", " + std::to_string (colour.b) + ", "
           + std::to_string (colour.a) + ")";
}

// Google Test finds this overload by argument-dependent lookup in vantor and uses it to print a
// Build parameter.
void PrintTo (PluginStage::Build build, std::ostream* out)
{
    *out << (build == PluginStage::Build::mixer ? "mixer" : "effect");
}

std::string nameOf (PluginStage::Build build)
{
    return build == PluginStage::Build::mixer ? "Mixer" : "Effect";
}
} // namespace vantor
