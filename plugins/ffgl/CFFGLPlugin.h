#pragma once

#include "CFFGLPluginManager.h"

#include <cstdint>
#include <vector>

/** One plugin instance as the host drives it through plugMain.

    plugMain creates an instance through the library's factory, sets every parameter to its
    default, initialises GLEW once per library and calls InitGL with the host's viewport (a failing
    InitGL is followed by DeInitGL and the instance is deleted). Connect precedes the first
    ProcessOpenGL; de-instantiating calls Disconnect when connected, DeInitGL, and deletes.
    Every call arrives on the host's OpenGL thread with the host's context current, and every
    call must leave the context in its default state.

    Parameter values are the subclass's business (ffglqs::Plugin keeps them in parameter
    objects); this base keeps the viewport, the connection state, per-parameter visibility and the
    pending parameter events the host polls. */
class CFFGLPlugin : public CFFGLPluginManager
{
public:
    CFFGLPlugin() = default;
    ~CFFGLPlugin() override = default;

    CFFGLPlugin (const CFFGLPlugin&) = delete;
    CFFGLPlugin& operator= (const CFFGLPlugin&) = delete;

    virtual FFResult InitGL (const FFGLViewportStruct* viewport);
    virtual FFResult DeInitGL();
    virtual FFResult ProcessOpenGL (ProcessOpenGLStruct* inputs);
    /** Follows a change of the host's viewport; the default stores it. */
    virtual FFResult Resize (const FFGLViewportStruct* viewport);
    virtual FFResult Connect();
    virtual FFResult Disconnect();

    virtual FFResult SetFloatParameter (unsigned int index, float value);
    virtual float GetFloatParameter (unsigned int index);
    /** The parameter's shown text, NUL-terminated and owned by the instance; nullptr fails.
        The default writes the value with "%f", cut to 16 characters. */
    virtual char* GetParameterDisplay (unsigned int index);

    /** The host's clock in seconds (FF_SET_TIME). */
    virtual FFResult SetTime (double seconds);
    virtual FFResult SetBeatInfo (float bpm, float barPhase);
    virtual FFResult SetHostInfo (const char* name, const char* version);
    virtual FFResult SetSampleRate (unsigned int sampleRate);

    bool IsConnected() const { return connected; }
    void SetConnected (bool isConnected) { connected = isConnected; }

    /** Shows or hides a parameter; raises its visibility event when asked and the state changed. */
    void SetParamVisibility (unsigned int index, bool visible, bool raiseEvent);

    /** Adds FF_EVENT_FLAG_* bits to a parameter's pending events. */
    void RaiseParamEvent (unsigned int index, std::uint64_t flags);
    /** How many parameters have events pending. */
    unsigned int GetNumPendingParamEvents() const;
    /** Writes up to `capacity` pending events and clears them; returns how many were written. */
    unsigned int TakeParamEvents (ParamEventStruct* events, unsigned int capacity);

protected:
    /** Writes text into the instance's display buffer (cut to 16 characters) and returns it. */
    char* SetDisplayText (const char* text);

    FFGLViewportStruct currentViewport {};

private:
    struct PendingEvent
    {
        unsigned int index;
        std::uint64_t flags;
    };

    bool connected = false;
    std::vector<PendingEvent> pendingEvents;
    char displayText[17] {};
};
