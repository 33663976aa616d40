/*
 * Drives one plugin instance through a PluginLibrary. The constructor keeps the pointer
 * FF_INSTANTIATE_GL returns, and every later call passes it as plugMain's instance argument until
 * the destructor de-instantiates it. process binds the target, sends the host time, runs the frame
 * between two GL state snapshots and then advances the time. The library is held by reference and
 * must outlive the instance.
 */
#include "HostedPlugin.h"

#include "GLStateSnapshot.h"

#include <cstring>
#include <stdexcept>

HostedPlugin::HostedPlugin (const PluginLibrary& pluginLibrary, FFGLViewportStruct viewport)
    : library (pluginLibrary)
{
    // The viewport is passed by the address of this local copy.
    const auto result = library.call (FF_INSTANTIATE_GL, PluginLibrary::pointerValue (&viewport));
    if (PluginLibrary::failedPointer (result))
        throw std::runtime_error ("the plugin refused to instantiate");
    instance = result.PointerValue;
}

HostedPlugin::~HostedPlugin()
{
    library.call (FF_DEINSTANTIATE_GL, PluginLibrary::pointerValue (nullptr), instance);
}

FFResult HostedPlugin::setParameter (unsigned int index, float value)
{
    SetParameterStruct change { index, PluginLibrary::floatValue (value) };
    return library.call (FF_SET_PARAMETER, PluginLibrary::pointerValue (&change), instance).UIntValue;
}

float HostedPlugin::parameter (unsigned int index) const
{
    return PluginLibrary::asFloat (library.call (FF_GET_PARAMETER, PluginLibrary::uintValue (index), instance));
}

std::optional<std::string> HostedPlugin::display (unsigned int index) const
{
    const auto result = library.call (FF_GET_PARAMETER_DISPLAY, PluginLibrary::uintValue (index), instance);
    if (PluginLibrary::failedPointer (result))
        return std::nullopt;
    const auto* text = static_cast<const char*> (result.PointerValue);
    // Reading stops at the first zero or after 16 bytes, since the text need not be terminated.
    return std::string (text, strnlen (text, 16));
}

std::vector<ParamEventStruct> HostedPlugin::takeEvents()
{
    // The first call, with no buffer, only reports how many events wait. The second call fills the
    // buffer, and the vector is then resized to the count it reports.
    GetParamEventsStruct query { 0, nullptr };
    library.call (FF_GET_PARAMETER_EVENTS, PluginLibrary::pointerValue (&query), instance);
    std::vector<ParamEventStruct> events (query.numEvents);
    if (! events.empty())
    {
        query.events = events.data();
        library.call (FF_GET_PARAMETER_EVENTS, PluginLibrary::pointerValue (&query), instance);
        events.resize (query.numEvents);
    }
    return events;
}

FFResult HostedPlugin::process (RenderTarget& target, std::vector<FFGLTextureStruct*> inputs, bool clearFirst)
{
    if (clearFirst)
        target.clear ({ 0, 0, 0, 0 });
    target.bind();

    // Copied to a local because FF_SET_TIME takes a pointer to a double.
    double seconds = hostTime;
    library.call (FF_SET_TIME, PluginLibrary::pointerValue (&seconds), instance);

    ProcessOpenGLStruct frame { static_cast<FFUInt32> (inputs.size()), inputs.data(), target.framebuffer() };
    // The snapshot comes after binding the target and sending the time, so the target's
    // framebuffer is what the plugin must leave bound.
    const auto before = GLStateSnapshot::capture();
    const auto result = library.call (FF_PROCESS_OPENGL, PluginLibrary::pointerValue (&frame), instance).UIntValue;
    const auto leaks = GLStateSnapshot::capture().differencesFrom (before);
    if (! leaks.empty())
        stateLeaks.push_back (leaks);

    // The time advances after the frame, so an interval set before a frame first shows in the time
    // of the following frame. With the default 1/60 and a start of 1.0, the second frame gets
    // about 1.0167.
    hostTime += frameInterval;
    return result;
}

FFResult HostedPlugin::resize (FFGLViewportStruct viewport)
{
    return library.call (FF_RESIZE, PluginLibrary::pointerValue (&viewport), instance).UIntValue;
}

FFResult HostedPlugin::connect()
{
    return library.call (FF_CONNECT, PluginLibrary::pointerValue (nullptr), instance).UIntValue;
}

FFResult HostedPlugin::disconnect()
{
    return library.call (FF_DISCONNECT, PluginLibrary::pointerValue (nullptr), instance).UIntValue;
}
