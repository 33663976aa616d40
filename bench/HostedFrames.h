#pragma once

#include "HostedPlugin.h"

#include <benchmark/benchmark.h>

/** Times whole frames of a hosted plugin as a host renders them: the frame is processed into the
    target without clearing it, and glFinish waits until the driver has drawn it (the software
    renderer draws on threads of its own, so time it in real time). */
inline void runHostedFrames (benchmark::State& state, HostedPlugin& plugin, RenderTarget& target, HostTexture& input)
{
    for (auto _ : state)
    {
        plugin.process (target, { input.description() }, false);
        glFinish();
    }
}
