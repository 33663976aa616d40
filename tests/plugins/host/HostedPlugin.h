#pragma once

#include "PluginLibrary.h"
#include "RenderTarget.h"

#include <optional>
#include <string>
#include <vector>

/** One instance of a plugin, driven as an FFGL 2 host drives it: FF_INSTANTIATE_GL with the
    viewport, per frame FF_SET_TIME and parameter changes then FF_PROCESS_OPENGL into the host's
    framebuffer, FF_RESIZE when the viewport changes, FF_DEINSTANTIATE_GL at the end (also from
    the destructor). Time is injected: every frame sends the host time the test sets. */
class HostedPlugin
{
public:
    /** Instantiates; throws std::runtime_error when the plugin refuses. */
    HostedPlugin (const PluginLibrary& library, FFGLViewportStruct viewport);
    ~HostedPlugin();

    HostedPlugin (const HostedPlugin&) = delete;
    HostedPlugin& operator= (const HostedPlugin&) = delete;

    void* id() const { return instance; }

    FFResult setParameter (unsigned int index, float value);
    float parameter (unsigned int index) const;
    /** The display text (at most 16 characters), or nullopt when the plugin fails. */
    std::optional<std::string> display (unsigned int index) const;

    /** Pending parameter events, taken (and so cleared) in the two phases a host uses. */
    std::vector<ParamEventStruct> takeEvents();

    void setTime (double seconds) { hostTime = seconds; }
    double time() const { return hostTime; }

    /** One frame: binds and (optionally) clears the target, sends the host time, processes the
        inputs; then advances the host time by frameInterval. Also checks that the plugin left
        the GL state as it found it (see stateErrors). */
    FFResult process (RenderTarget& target, std::vector<FFGLTextureStruct*> inputs, bool clearFirst = true);

    FFResult resize (FFGLViewportStruct viewport);
    FFResult connect();
    FFResult disconnect();

    /** State leaks seen by process, one line per frame that leaked; empty when none. */
    const std::vector<std::string>& stateErrors() const { return stateLeaks; }

    double frameInterval = 1.0 / 60.0;

private:
    const PluginLibrary& library;
    void* instance = nullptr;
    double hostTime = 1.0;
    std::vector<std::string> stateLeaks;
};
