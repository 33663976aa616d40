#pragma once

#include "HeadlessGLContext.h"
#include "HostedPlugin.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/** One instance of a view plugin in the headless host, rendering into a target of the viewport's
    size, with one input texture (none for a source). The input is larger than its picture, so a
    plugin must read it through its used fraction. */
class ViewStage
{
public:
    using PixelFunction = std::function<Rgba (unsigned int x, unsigned int y)>;

    /** A stage with an input whose pixels come from `inputAt` (y counted from the bottom row), or
        with no input when it is empty. */
    ViewStage (const char* libraryPath, unsigned int width, unsigned int height, PixelFunction inputAt);

    PluginLibrary& getLibrary() { return library; }
    HostedPlugin& getPlugin() { return *plugin; }
    RenderTarget& getTarget() { return *target; }
    unsigned int getWidth() const { return width; }
    unsigned int getHeight() const { return height; }

    /** One frame into the cleared target (or over what it shows); FF_SUCCESS or FF_FAIL. */
    FFResult render (bool clearFirst = true);
    /** One frame without the input texture. */
    FFResult renderWithoutInput();
    /** One frame, read back (row 0 is the bottom row). */
    std::vector<Rgba> renderPixels (bool clearFirst = true);
    /** Renders until `check` holds for a frame or `milliseconds` pass; true when it held. */
    bool renderUntil (const std::function<bool (const std::vector<Rgba>&)>& check, int milliseconds = 4000);
    /** Renders until the choices of the option parameter are these names. */
    bool renderUntilChoices (unsigned int parameter, const std::vector<std::string>& names, int milliseconds = 4000);

    /** Follows a new viewport: a new target and FF_RESIZE. */
    FFResult resize (unsigned int newWidth, unsigned int newHeight);

    Rgba pixelAt (const std::vector<Rgba>& pixels, unsigned int x, unsigned int y) const { return pixels[y * width + x]; }

private:
    unsigned int width, height;
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    PluginLibrary library;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<HostTexture> input;
    std::unique_ptr<HostedPlugin> plugin;
};

/** Whether two colours agree within `tolerance` in every channel. */
bool near (Rgba a, Rgba b, int tolerance = 2);
/** "(r, g, b, a)", for failure messages. */
std::string describe (Rgba colour);
