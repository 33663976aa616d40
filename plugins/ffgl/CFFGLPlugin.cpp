/*
 * Default behaviour for the host's calls, which subclasses override. The GL hooks and host notices
 * succeed without effect, while rendering and setting a parameter fail. The viewport is kept from
 * InitGL and Resize. Visibility changes queue parameter events, merged per parameter, that the
 * host drains with TakeParamEvents, and display text goes through one fixed buffer.
 */
#include "CFFGLPlugin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

FFResult CFFGLPlugin::InitGL (const FFGLViewportStruct* viewport)
{
    // A null viewport keeps the stored one (zero by default), and the call still succeeds.
    if (viewport != nullptr)
        currentViewport = *viewport;
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::DeInitGL()
{
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::ProcessOpenGL (ProcessOpenGLStruct*)
{
    // Fails, so a plugin that never overrides this renders nothing.
    return FF_FAIL;
}

FFResult CFFGLPlugin::Resize (const FFGLViewportStruct* viewport)
{
    if (viewport == nullptr)
        return FF_FAIL;
    currentViewport = *viewport;
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::Connect()
{
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::Disconnect()
{
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::SetFloatParameter (unsigned int, float)
{
    return FF_FAIL;
}

float CFFGLPlugin::GetFloatParameter (unsigned int)
{
    return 0.0f;
}

char* CFFGLPlugin::GetParameterDisplay (unsigned int index)
{
    if (! IsValidParam (index))
        return nullptr;

    char text[64];
    // "%f" gives six decimals, so 0.5 reads "0.500000"; SetDisplayText cuts longer values to 16
    // characters.
    std::snprintf (text, sizeof (text), "%f", static_cast<double> (GetFloatParameter (index)));
    return SetDisplayText (text);
}

FFResult CFFGLPlugin::SetTime (double)
{
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::SetBeatInfo (float, float)
{
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::SetHostInfo (const char*, const char*)
{
    return FF_SUCCESS;
}

FFResult CFFGLPlugin::SetSampleRate (unsigned int)
{
    return FF_SUCCESS;
}

char* CFFGLPlugin::SetDisplayText (const char* text)
{
    // The host reads at most 16 characters; the buffer keeps a 17th byte so the text is always
    // terminated, even when it fills the field.
    std::memset (displayText, 0, sizeof (displayText));
    std::strncpy (displayText, text != nullptr ? text : "", sizeof (displayText) - 1);
    return displayText;
}

void CFFGLPlugin::SetParamVisibility (unsigned int index, bool visible, bool raiseEvent)
{
    if (! IsValidParam (index))
        return;
    // Compared before storing, since afterwards the old state is gone; setting the same state
    // again raises no event.
    const bool changed = GetParamVisibility (index) != visible;
    SetParamVisibilityInfo (index, visible);
    if (changed && raiseEvent)
        RaiseParamEvent (index, FF_EVENT_FLAG_VISIBILITY);
}

void CFFGLPlugin::RaiseParamEvent (unsigned int index, std::uint64_t flags)
{
    if (! IsValidParam (index) || flags == 0)
        return;

    // At most one entry per parameter: a second event for the same parameter ORs its flags into
    // the first, so the pending count is a count of parameters.
    for (auto& event : pendingEvents)
    {
        if (event.index == index)
        {
            event.flags |= flags;
            return;
        }
    }
    pendingEvents.push_back ({ index, flags });
}

unsigned int CFFGLPlugin::GetNumPendingParamEvents() const
{
    return static_cast<unsigned int> (pendingEvents.size());
}

unsigned int CFFGLPlugin::TakeParamEvents (ParamEventStruct* events, unsigned int capacity)
{
    // Events are written from the oldest. With three pending and a capacity of 2, the first two
    // are written and erased, and the third waits for the next call.
    const auto count = std::min (capacity, GetNumPendingParamEvents());
    for (unsigned int i = 0; i < count; ++i)
    {
        events[i].ParameterNumber = pendingEvents[i].index;
        events[i].eventFlags = pendingEvents[i].flags;
    }
    pendingEvents.erase (pendingEvents.begin(), pendingEvents.begin() + count);
    return count;
}
