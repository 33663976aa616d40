#pragma once

#include "HeadlessGLContext.h"
#include "HostedFrames.h"
#include "HostedPlugin.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

/** What a plugin frame benchmark hosts: a home of its own holding the scene before any plugin
    of the derived stage loads (their watchers read the files when they start), the target, an
    input texture larger than its picture, as a host's layer is, and the pass-through frame that
    is the baseline. */
struct HostedFrameStage
{
    HostedFrameStage (unsigned int width, unsigned int height, void (*writeScene)())
        : sceneWritten ((writeScene(), true)),
          target (width, height),
          input (width, height, 2048, 2048, Rgba { 200, 160, 120, 255 })
    {
    }

    /** Times whole frames of one of the stage's plugins. */
    void runFrames (benchmark::State& state, HostedPlugin& plugin) { runHostedFrames (state, plugin, target, input); }

    TemporaryHome home;
    const bool sceneWritten;
    HeadlessGLContext& gl { HeadlessGLContext::get() };
    RenderTarget target;
    HostTexture input;
    PluginLibrary passThroughLibrary { VANTOR_PASS_THROUGH };
    HostedPlugin passThrough { passThroughLibrary, target.viewport() };
};
