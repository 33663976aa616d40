#pragma once

#include "HeadlessGLContext.h"
#include "HostedPlugin.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace vantor
{
/** One build (effect or mixer) of a slice plugin in the headless host with uniform inputs,
    rendering into a target of the viewport's size, and what a pixel of a slice shows at a given
    opacity: the effect draws its input times the opacity over the cleared frame, the mixer (at
    "Opacity" 0.5) mixes its destination towards its source by the opacity. */
class PluginStage
{
public:
    enum class Build
    {
        effect,
        mixer
    };

    static constexpr Rgba input { 200, 160, 120, 255 };       // the effect's input
    static constexpr Rgba destination { 40, 80, 200, 255 };   // the mixer's input 0
    static constexpr Rgba source { 220, 180, 20, 255 };       // the mixer's input 1

    /** Loads the library of the build and makes an instance. */
    PluginStage (const char* libraryPath, Build build, unsigned int width, unsigned int height);

    Build getBuild() const { return build; }
    PluginLibrary& getLibrary() { return library; }
    HostedPlugin& getPlugin() { return *plugin; }
    RenderTarget& getTarget() { return *target; }

    /** Recreates the instance (the watchers of the library start again with it). */
    void reinstantiate();

    /** One frame with the build's inputs; FF_SUCCESS or FF_FAIL. */
    FFResult render();
    /** One frame, read back (row 0 is the bottom row). */
    std::vector<Rgba> renderPixels();
    /** Renders until `check` holds for a frame or `milliseconds` pass; true when it held. The
        watchers poll their files once a second, so a change on disk shows within about that. */
    bool renderUntil (const std::function<bool (const std::vector<Rgba>&)>& check, int milliseconds = 4000);
    /** Renders until the "Sequence" choices are these names. */
    bool renderUntilChoices (const std::vector<std::string>& names, int milliseconds = 4000);

    /** Follows a new viewport: a new target and FF_RESIZE. */
    FFResult resize (unsigned int width, unsigned int height);

    /** The "Sequence" choices the host sees for this instance (the option at index 1). */
    std::vector<std::string> sequenceChoices() const;

    /** The colour a pixel of a slice lit at this opacity shows. */
    Rgba expected (float opacity) const;
    /** The opacity a pixel shows, read back from its colour. */
    float opacityOf (Rgba pixel) const;
    /** Whether a pixel shows this opacity, within the rounding of 8-bit channels. */
    bool shows (Rgba pixel, float opacity) const;

    Rgba pixelAt (const std::vector<Rgba>& pixels, unsigned int x, unsigned int y) const { return pixels[y * width + x]; }

private:
    Build build;
    unsigned int width, height;
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    PluginLibrary library;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<HostTexture> first, second;
    std::unique_ptr<HostedPlugin> plugin;
};

std::string toString (const Rgba& colour);

void PrintTo (PluginStage::Build build, std::ostream* out);
/** "Effect" or "Mixer", for the names of tests run on both builds. */
std::string nameOf (PluginStage::Build build);
} // namespace vantor
