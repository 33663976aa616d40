// plugMain: the dispatcher through which an FFGL 2 host drives the library's plugin.
//
// Library-wide queries are answered from a prototype instance made at FF_INITIALISE_V2;
// instance calls are checked against the instances this library handed out, so a stale or
// failed instance pointer from the host fails the call instead of crashing the host. Nothing
// thrown inside a plugin crosses back into the host.

#include "CFFGLPlugin.h"
#include "CFFGLPluginInfo.h"
#include "GlewInitialiser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Created at FF_INITIALISE_V2 and destroyed at FF_DEINITIALISE. It is never added to
// liveInstances, so instance calls cannot reach it.
std::unique_ptr<CFFGLPlugin> prototype;
// Every instance pointer handed to the host and not yet deinstantiated. findInstance checks
// incoming instanceIDs against this list.
std::vector<CFFGLPlugin*> liveInstances;

// Clearing the whole pointer first and then writing the low 32 bits gives the host a 64-bit value
// whose upper bytes are zero on little-endian x86-64.
FFMixed code (FFUInt32 value)
{
    FFMixed result;
    result.PointerValue = nullptr;
    result.UIntValue = value;
    return result;
}

FFMixed pointer (const void* value)
{
    FFMixed result;
    result.PointerValue = const_cast<void*> (value);
    return result;
}

// Float parameters cross the interface as raw bits in a 32-bit word; for example, 1.0f goes out as
// 0x3F800000. memcpy copies the bits without breaking aliasing rules.
FFMixed floatBits (float value)
{
    FFUInt32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return code (bits);
}

float toFloat (FFUInt32 bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

const FFMixed fail = code (FF_FAIL);

// Does no checking of its own; every caller tests the result for null before using it.
template <typename Struct>
Struct* argument (FFMixed input)
{
    return static_cast<Struct*> (input.PointerValue);
}

// Returns null when no plugin is registered, when it has no factory, or when the factory fails. On
// failure it deletes whatever the factory stored, and deleting null does nothing.
CFFGLPlugin* createInstance()
{
    const auto* info = CFFGLPluginInfo::GetRegistered();
    if (info == nullptr || info->GetFactoryMethod() == nullptr)
        return nullptr;

    CFFGLPlugin* instance = nullptr;
    if (info->GetFactoryMethod() (&instance) != FF_SUCCESS)
    {
        delete instance;
        return nullptr;
    }
    return instance;
}

// A linear search by address. A pointer that was never handed out, or was already deinstantiated,
// gives null, so the call fails instead of dereferencing it.
CFFGLPlugin* findInstance (void* instanceID)
{
    const auto found = std::find (liveInstances.begin(), liveInstances.end(), instanceID);
    return found != liveInstances.end() ? *found : nullptr;
}

/** The instance named by the call, else the prototype (for queries that take either). */
const CFFGLPluginManager* instanceOrPrototype (void* instanceID)
{
    if (auto* instance = findInstance (instanceID))
        return instance;
    return prototype.get();
}

// Pushes each declared default through SetFloatParameter so a new instance starts from them. Text
// and file parameters are skipped because they hold no float.
void setDefaults (CFFGLPlugin& instance)
{
    for (unsigned int i = 0; i < instance.GetNumParams(); ++i)
    {
        const auto type = instance.GetParamType (i);
        if (type != FF_TYPE_TEXT && type != FF_TYPE_FILE)
            instance.SetFloatParameter (i, instance.GetParamDefault (i));
    }
}

FFMixed instantiate (const FFGLViewportStruct* viewport)
{
    // The failure result is FF_FAIL widened into a pointer, because the host reads an instance
    // handle from this call.
    const auto failed = pointer (reinterpret_cast<void*> (static_cast<std::uintptr_t> (FF_FAIL)));
    // GLEW needs the host's context to be current; if loading fails, no instance is created.
    if (viewport == nullptr || ! GlewInitialiser::ensureInitialised())
        return failed;

    // Owning the instance here means every early return deletes it.
    std::unique_ptr<CFFGLPlugin> instance (createInstance());
    if (instance == nullptr)
        return failed;

    setDefaults (*instance);
    if (instance->InitGL (viewport) != FF_SUCCESS)
    {
        // Lets the instance free any GL objects InitGL had already created before it is deleted.
        instance->DeInitGL();
        return failed;
    }

    // Registering before release keeps ownership with the unique_ptr until the end. If push_back
    // throws, the instance is still deleted and plugMain's catch returns fail.
    liveInstances.push_back (instance.get());
    return pointer (instance.release());
}

// Disconnects first, then tears down GL, unregisters and deletes. Once the pointer is removed from
// liveInstances, later calls with it fail.
FFMixed deinstantiate (CFFGLPlugin& instance)
{
    if (instance.IsConnected())
        instance.Disconnect();
    instance.DeInitGL();
    liveInstances.erase (std::remove (liveInstances.begin(), liveInstances.end(), &instance), liveInstances.end());
    delete &instance;
    return code (FF_SUCCESS);
}

FFMixed processOpenGL (CFFGLPlugin& instance, ProcessOpenGLStruct* inputs)
{
    if (inputs == nullptr)
        return fail;
    // If the host never sent FF_CONNECT, the instance is connected lazily on its first frame.
    if (! instance.IsConnected())
    {
        if (instance.Connect() != FF_SUCCESS)
            return fail;
        instance.SetConnected (true);
    }
    return code (instance.ProcessOpenGL (inputs));
}

FFMixed getParameterEvents (CFFGLPlugin& instance, GetParamEventsStruct* query)
{
    if (query == nullptr)
        return fail;
    // A null events buffer asks for the pending count; otherwise numEvents is the buffer's
    // capacity and is replaced by the number taken.
    if (query->events == nullptr)
        query->numEvents = instance.GetNumPendingParamEvents();
    else
        query->numEvents = instance.TakeParamEvents (query->events, query->numEvents);
    return code (FF_SUCCESS);
}

/** Copies at most maxToWrite bytes of text into the host's buffer, without a terminator. */
FFMixed copyToHostBuffer (const std::string& text, const StringBufferStruct& buffer)
{
    if (buffer.address == nullptr || buffer.maxToWrite == 0)
        return fail;
    // For example, text "Color" with maxToWrite 3 writes "Col". With maxToWrite 16 it writes 5
    // bytes and leaves the rest of the buffer untouched.
    std::memcpy (buffer.address, text.data(), std::min<size_t> (text.size(), buffer.maxToWrite));
    return code (FF_SUCCESS);
}

/** Codes answered without an instance, from the registered description or the prototype. */
FFMixed dispatchLibraryCall (FFUInt32 functionCode, FFMixed input, void* instanceID, bool& handled)
{
    // Starts true; it is cleared only where the call should go on to dispatchInstanceCall.
    handled = true;
    const auto* info = CFFGLPluginInfo::GetRegistered();
    const CFFGLPluginManager* proto = prototype.get();
    // The input read as a number; meaningful only for codes that pass an index.
    const auto index = input.UIntValue;

    switch (functionCode)
    {
        case FF_GET_INFO:
            return info != nullptr ? pointer (info->GetPluginInfo()) : fail;
        case FF_GET_EXTENDED_INFO:
            return info != nullptr ? pointer (info->GetPluginExtendedInfo()) : fail;
        case FF_INITIALISE_V2:
            // A repeated initialise keeps the existing prototype. A failed creation leaves it
            // null, so a later call tries again.
            if (prototype == nullptr)
                prototype.reset (createInstance());
            return code (prototype != nullptr ? FF_SUCCESS : FF_FAIL);
        case FF_DEINITIALISE:
            // Live instances are separate objects and survive this.
            prototype.reset();
            return code (FF_SUCCESS);
        case FF_GET_PLUGIN_SHORT_NAME:
            return pointer (nullptr);
        case FF_GET_THUMBNAIL:
        {
            auto* query = argument<GetThumbnailStruct> (input);
            return info != nullptr && query != nullptr ? code (info->GetThumbnail (*query)) : fail;
        }
        case FF_INSTANTIATE_GL:
            return instantiate (argument<const FFGLViewportStruct> (input));
        default:
            break;
    }

    if (proto == nullptr)
    {
        // Before FF_INITIALISE_V2 (or after FF_DEINITIALISE) only instances can answer.
        handled = findInstance (instanceID) == nullptr;
        return fail;
    }

    switch (functionCode)
    {
        // These answers come from the prototype even when an instance is named.
        case FF_GET_NUM_PARAMETERS:
            return code (proto->GetNumParams());
        case FF_GET_PARAMETER_NAME:
            return pointer (proto->GetParamName (index));
        case FF_GET_PARAMETER_DEFAULT:
            return proto->IsValidParam (index) ? floatBits (proto->GetParamDefault (index)) : fail;
        case FF_GET_PARAMETER_TYPE:
            // GetParamType already answers FF_FAIL for a bad index, so no check is needed.
            return code (proto->GetParamType (index));
        case FF_GET_PARAMETER_USAGE:
            return proto->IsValidParam (index) ? code (proto->GetParamUsage (index)) : fail;
        case FF_GET_PLUGIN_CAPS:
            // Only the two input-frame counts get numbers. Every other capability, FF_CAP_SET_TIME
            // included, is answered FF_FALSE.
            switch (index)
            {
                case FF_CAP_MINIMUM_INPUT_FRAMES: return code (proto->GetMinInputs());
                case FF_CAP_MAXIMUM_INPUT_FRAMES: return code (proto->GetMaxInputs());
                default: return code (FF_FALSE);
            }
        case FF_GET_RANGE:
        {
            auto* query = argument<GetRangeStruct> (input);
            if (query == nullptr || ! proto->IsValidParam (query->parameterNumber))
                return fail;
            query->range = proto->GetParamRange (query->parameterNumber);
            return code (FF_SUCCESS);
        }
        case FF_GET_NUM_FILE_PARAMETER_EXTENSIONS:
        case FF_GET_NUM_ELEMENT_SEPARATORS:
            return code (0);
        case FF_GET_FILE_PARAMETER_EXTENSION:
            return pointer (nullptr);
        case FF_GET_SEPARATOR_ELEMENT_INDEX:
            return fail;
        case FF_GET_PARAM_GROUP:
        {
            auto* query = argument<GetStringStruct> (input);
            if (query == nullptr || ! proto->IsValidParam (query->parameterNumber))
                return fail;
            return copyToHostBuffer (proto->GetParamGroup (query->parameterNumber), query->stringBuffer);
        }
        default:
            break;
    }

    // Queries that use the named instance when there is one, else the prototype.
    const auto* target = instanceOrPrototype (instanceID);
    switch (functionCode)
    {
        case FF_GET_NUM_PARAMETER_ELEMENTS:
            return target->IsValidParam (index) ? code (target->GetNumParamElements (index)) : fail;
        case FF_GET_PARAMETER_ELEMENT_NAME:
        {
            const auto* query = argument<const GetParameterElementNameStruct> (input);
            // A missing query struct and a bad index both come back as a null name.
            return query != nullptr ? pointer (target->GetParamElementName (query->ParameterNumber, query->ElementNumber))
                                    : pointer (nullptr);
        }
        case FF_GET_PARAMETER_ELEMENT_VALUE:
        {
            const auto* query = argument<const GetParameterElementValueStruct> (input);
            float value = 0.0f;
            if (query == nullptr || ! target->GetParamElementValue (query->ParameterNumber, query->ElementNumber, value))
                return fail;
            return floatBits (value);
        }
        case FF_GET_PRAMETER_VISIBILITY:
            return target->IsValidParam (index) ? code (target->GetParamVisibility (index) ? 1u : 0u) : fail;
        default:
            break;
    }

    // Not a library call, so plugMain tries it on the named instance.
    handled = false;
    return fail;
}

/** Codes that need one of this library's live instances. */
FFMixed dispatchInstanceCall (FFUInt32 functionCode, FFMixed input, CFFGLPlugin& instance)
{
    const auto index = input.UIntValue;

    switch (functionCode)
    {
        case FF_DEINSTANTIATE_GL:
            // The instance is deleted, so nothing may touch it after this returns.
            return deinstantiate (instance);
        case FF_PROCESS_OPENGL:
            return processOpenGL (instance, argument<ProcessOpenGLStruct> (input));
        case FF_RESIZE:
        {
            const auto* viewport = argument<const FFGLViewportStruct> (input);
            return viewport != nullptr ? code (instance.Resize (viewport)) : fail;
        }
        case FF_CONNECT:
        {
            const auto result = instance.Connect();
            // The connected flag changes only when Connect succeeds.
            if (result == FF_SUCCESS)
                instance.SetConnected (true);
            return code (result);
        }
        case FF_DISCONNECT:
        {
            const auto result = instance.Disconnect();
            if (result == FF_SUCCESS)
                instance.SetConnected (false);
            return code (result);
        }
        case FF_SET_PARAMETER:
        {
            const auto* change = argument<const SetParameterStruct> (input);
            if (change == nullptr || ! instance.IsValidParam (change->ParameterNumber))
                return fail;
            const auto type = instance.GetParamType (change->ParameterNumber);
            if (type == FF_TYPE_TEXT || type == FF_TYPE_FILE)
                return fail;
            return code (instance.SetFloatParameter (change->ParameterNumber, toFloat (change->NewParameterValue.UIntValue)));
        }
        case FF_GET_PARAMETER:
            return instance.IsValidParam (index) ? floatBits (instance.GetFloatParameter (index)) : fail;
        case FF_GET_PARAMETER_DISPLAY:
        {
            const char* text = instance.GetParameterDisplay (index);
            return text != nullptr ? pointer (text) : fail;
        }
        case FF_GET_INPUT_STATUS:
            // Every input index below the maximum is reported in use. For example, with a maximum
            // of 2, indexes 0 and 1 answer FF_INPUT_INUSE and 2 fails.
            return index < instance.GetMaxInputs() ? code (FF_INPUT_INUSE) : fail;
        case FF_SET_TIME:
        {
            // The argument points at a double holding seconds.
            const auto* seconds = argument<const double> (input);
            return seconds != nullptr ? code (instance.SetTime (*seconds)) : fail;
        }
        case FF_SET_BEATINFO:
        {
            const auto* beat = argument<const SetBeatinfoStruct> (input);
            return beat != nullptr ? code (instance.SetBeatInfo (beat->bpm, beat->barPhase)) : fail;
        }
        case FF_SET_HOSTINFO:
        {
            const auto* host = argument<const SetHostinfoStruct> (input);
            return host != nullptr ? code (instance.SetHostInfo (host->name, host->version)) : fail;
        }
        case FF_SET_SAMPLERATE:
            // The sample rate arrives as the plain number in the argument.
            return code (instance.SetSampleRate (index));
        case FF_GET_PARAMETER_EVENTS:
            return getParameterEvents (instance, argument<GetParamEventsStruct> (input));
        case FF_GET_PARAM_DISPLAY_NAME:
        {
            auto* query = argument<GetStringStruct> (input);
            if (query == nullptr || ! instance.IsValidParam (query->parameterNumber))
                return fail;
            // The display name answered is the parameter's declared name.
            return copyToHostBuffer (instance.GetParamName (query->parameterNumber), query->stringBuffer);
        }
        // Buffer parameters and top-left texture orientation are not offered.
        case FF_SET_PARAMETER_ELEMENT_VALUE:
        case FF_ENABLE_PLUGIN_CAP:
        default:
            return fail;
    }
}
} // namespace

extern "C" FFMixed FFGL_CALL plugMain (FFUInt32 functionCode, FFMixed inputValue, void* instanceID)
{
    // The catch-all turns any exception into fail, so nothing is thrown across the C boundary into
    // the host.
    try
    {
        bool handled = false;
        const auto result = dispatchLibraryCall (functionCode, inputValue, instanceID, handled);
        if (handled)
            return result;

        if (auto* instance = findInstance (instanceID))
            return dispatchInstanceCall (functionCode, inputValue, *instance);
        return fail;
    }
    catch (...)
    {
        return fail;
    }
}

extern "C" void FFGL_CALL SetLogCallback (PFNLog)
{
}
