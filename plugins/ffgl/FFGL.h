/*
 * Declares the C binary interface between a host and a plugin library: the result, dispatch, type
 * and capability codes, the argument structures and the two exported entry points. A host calls
 * plugMain with a function code and one FFMixed value. That value holds either a 32-bit number or
 * a pointer to one of the structures here, and the function code decides which. The layouts must
 * match the host's byte for byte on a 64-bit target, and the static_asserts after the extern block
 * check their sizes and offsets.
 */
#pragma once

// The FFGL 2 binary interface as our plugins speak it: the dispatch codes, constants and
// structure layouts a real FFGL 2 host (Resolume Arena 6/7) expects. Written for x86-64; the
// static_asserts at the end pin the layouts.

#include <cstddef>
#include <cstdint>

// Windows hosts call the entry points with the stdcall convention (which x64 ignores: there is
// one calling convention) and find them among the DLL's exports.
#ifdef _WIN32
 #define FFGL_CALL __stdcall
 // Without dllexport the function is left out of the DLL's export table, and the host cannot look
 // plugMain up by name.
 #define FFGL_EXPORT __declspec (dllexport)
#else
 #define FFGL_CALL
 /** Symbols a plugin library exports; everything else stays inside it. */
 #define FFGL_EXPORT __attribute__ ((visibility ("default")))
#endif

// C linkage keeps plugMain and SetLogCallback unmangled, so the host finds them under exactly
// these names.
extern "C"
{

typedef std::uint32_t FFUInt32;
typedef FFUInt32 FFResult;
typedef unsigned int FFGLuint;

/** The value passed to and returned from plugMain: a 32-bit number or a pointer. */
typedef union FFMixed
{
    // Numeric arguments and results go here. Float parameter values also travel here, as their
    // 32-bit bit pattern.
    FFUInt32 UIntValue;
    // Makes the union pointer-sized, 8 bytes on x86-64. A number written through UIntValue fills
    // only the low 4 bytes, so code() in FFGLPluginMain.cpp clears the pointer first.
    void* PointerValue;
} FFMixed;

/** plugMain's signature. */
typedef FFMixed (FFGL_CALL *FF_Main_FuncPtr) (FFUInt32 functionCode, FFMixed inputValue, void* instanceID);

/** SetLogCallback's argument. */
typedef void (FFGL_CALL *PFNLog) (const char* text);

// Result codes.
enum : FFUInt32
{
    FF_SUCCESS = 0,
    // All 32 bits are set, so it cannot collide with FF_SUCCESS or with the small counts and flags
    // that other codes return. FF_INSTANTIATE_GL returns it widened into a pointer.
    FF_FAIL = 0xFFFFFFFFu,
    FF_TRUE = 1,
    // FF_FALSE, FF_UNSUPPORTED and FF_INPUT_NOTINUSE share the value 0 with FF_SUCCESS, so a
    // result can only be read in light of the function code that produced it.
    FF_FALSE = 0,
    FF_SUPPORTED = 1,
    FF_UNSUPPORTED = 0,
    FF_INPUT_INUSE = 1,
    FF_INPUT_NOTINUSE = 0
};

// Dispatch codes.
enum : FFUInt32
{
    // These numbers are fixed by the interface; the gaps are codes this library does not declare.
    FF_GET_INFO = 0,
    FF_DEINITIALISE = 2,
    FF_GET_NUM_PARAMETERS = 4,
    FF_GET_PARAMETER_NAME = 5,
    FF_GET_PARAMETER_DEFAULT = 6,
    FF_GET_PARAMETER_DISPLAY = 7,
    FF_SET_PARAMETER = 8,
    FF_GET_PARAMETER = 9,
    FF_GET_PLUGIN_CAPS = 10,
    FF_GET_EXTENDED_INFO = 13,
    FF_GET_PARAMETER_TYPE = 15,
    FF_GET_INPUT_STATUS = 16,
    FF_PROCESS_OPENGL = 17,
    FF_INSTANTIATE_GL = 18,
    FF_DEINSTANTIATE_GL = 19,
    FF_SET_TIME = 20,
    FF_CONNECT = 21,
    FF_DISCONNECT = 22,
    FF_RESIZE = 23,
    FF_GET_NUM_PARAMETER_ELEMENTS = 31,
    FF_GET_PARAMETER_USAGE = 32,
    FF_GET_PLUGIN_SHORT_NAME = 33,
    FF_INITIALISE_V2 = 34,
    FF_GET_PARAMETER_ELEMENT_NAME = 35,
    FF_GET_PARAMETER_ELEMENT_VALUE = 36,
    FF_SET_PARAMETER_ELEMENT_VALUE = 37,
    FF_SET_BEATINFO = 38,
    FF_SET_HOSTINFO = 39,
    FF_SET_SAMPLERATE = 40,
    FF_GET_RANGE = 41,
    FF_GET_THUMBNAIL = 42,
    FF_GET_NUM_FILE_PARAMETER_EXTENSIONS = 43,
    FF_GET_FILE_PARAMETER_EXTENSION = 44,
    // Answered with 1 or 0 for a parameter's visibility, or FF_FAIL for a bad index.
    FF_GET_PRAMETER_VISIBILITY = 45,
    FF_GET_PARAMETER_EVENTS = 46,
    FF_GET_NUM_ELEMENT_SEPARATORS = 47,
    FF_GET_SEPARATOR_ELEMENT_INDEX = 48,
    FF_ENABLE_PLUGIN_CAP = 49,
    FF_GET_PARAM_GROUP = 50,
    FF_GET_PARAM_DISPLAY_NAME = 51
};

// Plugin types.
enum : FFUInt32
{
    FF_EFFECT = 0,
    FF_SOURCE = 1,
    FF_MIXER = 2
};

// Capabilities.
enum : FFUInt32
{
    FF_CAP_SET_TIME = 5,
    FF_CAP_MINIMUM_INPUT_FRAMES = 10,
    FF_CAP_MAXIMUM_INPUT_FRAMES = 11,
    FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION = 16
};

// Parameter types.
enum : FFUInt32
{
    FF_TYPE_BOOLEAN = 0,
    FF_TYPE_EVENT = 1,
    FF_TYPE_RED = 2,
    FF_TYPE_GREEN = 3,
    FF_TYPE_BLUE = 4,
    FF_TYPE_XPOS = 5,
    FF_TYPE_YPOS = 6,
    FF_TYPE_STANDARD = 10,
    FF_TYPE_OPTION = 11,
    FF_TYPE_BUFFER = 12,
    FF_TYPE_INTEGER = 13,
    FF_TYPE_FILE = 14,
    // Text and file parameters carry strings, not floats. The dispatcher sets no default for them
    // and refuses FF_SET_PARAMETER on them.
    FF_TYPE_TEXT = 100,
    FF_TYPE_HUE = 200,
    FF_TYPE_SATURATION = 201,
    FF_TYPE_BRIGHTNESS = 202,
    FF_TYPE_ALPHA = 203
};

// Parameter usage.
enum : FFUInt32
{
    FF_USAGE_STANDARD = 0,
    FF_USAGE_FFT = 1
};

// Parameter event flags (64-bit).
enum : std::uint64_t
{
    // Single bits, combined with bitwise OR into ParamEventStruct::eventFlags; the 64-bit enum
    // base matches that field.
    FF_EVENT_FLAG_VISIBILITY = 0x01,
    FF_EVENT_FLAG_DISPLAY_NAME = 0x02,
    FF_EVENT_FLAG_VALUE = 0x04,
    FF_EVENT_FLAG_ELEMENTS = 0x08
};

typedef struct PluginInfoStruct
{
    FFUInt32 APIMajorVersion;
    FFUInt32 APIMinorVersion;
    char PluginUniqueID[4];  // not NUL-terminated
    char PluginName[16];     // not NUL-terminated, zero-padded
    FFUInt32 PluginType;
} PluginInfoStruct;

typedef struct PluginExtendedInfoStruct
{
    FFUInt32 PluginMajorVersion;
    FFUInt32 PluginMinorVersion;
    const char* Description;
    const char* About;
    FFUInt32 FreeFrameExtendedDataSize;
    void* FreeFrameExtendedDataBlock;
} PluginExtendedInfoStruct;

typedef struct SetParameterStruct
{
    FFUInt32 ParameterNumber;
    // For a float parameter UIntValue holds the float's bit pattern, not a converted integer.
    FFMixed NewParameterValue;
} SetParameterStruct;

typedef struct SetBeatinfoStruct
{
    float bpm;
    float barPhase;
} SetBeatinfoStruct;

typedef struct SetHostinfoStruct
{
    const char* name;
    const char* version;
} SetHostinfoStruct;

typedef struct RangeStruct
{
    float min;
    float max;
} RangeStruct;

typedef struct GetRangeStruct
{
    FFUInt32 parameterNumber;
    RangeStruct range;
} GetRangeStruct;

typedef struct StringBufferStruct
{
    // The host owns this buffer. The plugin writes at most maxToWrite bytes into it and adds no
    // terminating NUL.
    char* address;
    FFUInt32 maxToWrite;
} StringBufferStruct;

typedef struct GetStringStruct
{
    FFUInt32 parameterNumber;
    StringBufferStruct stringBuffer;
} GetStringStruct;

typedef struct GetThumbnailStruct
{
    FFUInt32 width;
    FFUInt32 height;
    void* rgbaPixelBuffer;
} GetThumbnailStruct;

typedef struct FFGLViewportStruct
{
    FFGLuint x;
    FFGLuint y;
    FFGLuint width;
    FFGLuint height;
} FFGLViewportStruct;

typedef struct FFGLTextureStruct
{
    FFUInt32 Width;
    FFUInt32 Height;
    FFUInt32 HardwareWidth;
    FFUInt32 HardwareHeight;
    FFGLuint Handle;
} FFGLTextureStruct;

typedef struct ProcessOpenGLStruct
{
    FFUInt32 numInputTextures;
    // An array of numInputTextures pointers, one per input.
    FFGLTextureStruct** inputTextures;
    // The framebuffer the host expects the plugin to draw into; it need not be 0.
    FFGLuint HostFBO;
} ProcessOpenGLStruct;

typedef struct GetParameterElementNameStruct
{
    FFUInt32 ParameterNumber;
    FFUInt32 ElementNumber;
} GetParameterElementNameStruct;

typedef GetParameterElementNameStruct GetParameterElementValueStruct;

typedef struct SetParameterElementValueStruct
{
    FFUInt32 ParameterNumber;
    FFUInt32 ElementNumber;
    FFMixed NewParameterValue;
} SetParameterElementValueStruct;

typedef struct GetSeparatorElementIndexStruct
{
    FFUInt32 ParameterNumber;
    FFUInt32 SeparatorIndex;
} GetSeparatorElementIndexStruct;

typedef struct GetFileParameterExtensionStruct
{
    FFUInt32 ParameterNumber;
    FFUInt32 ExtensionNumber;
} GetFileParameterExtensionStruct;

typedef struct ParamEventStruct
{
    FFUInt32 ParameterNumber;
    std::uint64_t eventFlags;
} ParamEventStruct;

typedef struct GetParamEventsStruct
{
    // Two-call protocol. With events null, the plugin writes the pending count here. With a
    // buffer, this is read as the capacity and then overwritten with the number of events written.
    FFUInt32 numEvents;
    ParamEventStruct* events;
} GetParamEventsStruct;

/** The one entry point of a plugin library. */
FFGL_EXPORT FFMixed FFGL_CALL plugMain (FFUInt32 functionCode, FFMixed inputValue, void* instanceID);

/** The host's logging hook. Our plugins keep no log, so the callback is ignored. */
FFGL_EXPORT void FFGL_CALL SetLogCallback (PFNLog logCallback);

} // extern "C"

static_assert (sizeof (FFMixed) == sizeof (void*));
static_assert (sizeof (PluginInfoStruct) == 32);
// Two 4-byte versions fill 0..8 and two pointers fill 8..24. The 4-byte size sits at 24, then 4
// bytes of padding put the last pointer 8-aligned at 32, for 40 bytes in all.
static_assert (sizeof (PluginExtendedInfoStruct) == 40 && offsetof (PluginExtendedInfoStruct, FreeFrameExtendedDataBlock) == 32);
// The 4-byte number is padded to 8 because FFMixed holds a pointer, so the value sits at 8 and the
// struct is 16 bytes.
static_assert (sizeof (SetParameterStruct) == 16 && offsetof (SetParameterStruct, NewParameterValue) == 8);
static_assert (sizeof (SetBeatinfoStruct) == 8);
// No pointers means no padding: 4 + 4 + 4 = 12 bytes, with the range at 4.
static_assert (sizeof (GetRangeStruct) == 12 && offsetof (GetRangeStruct, range) == 4);
// A 4-byte number and 4 bytes of padding come first. The 16-byte buffer struct (8-byte pointer,
// 4-byte count, 4 bytes of padding) follows at 8, for 24 bytes.
static_assert (sizeof (GetStringStruct) == 24 && offsetof (GetStringStruct, stringBuffer) == 8);
static_assert (sizeof (GetThumbnailStruct) == 16);
static_assert (sizeof (FFGLViewportStruct) == 16);
static_assert (sizeof (FFGLTextureStruct) == 20);
// The count sits at 0, then padding, the texture array pointer at 8 and HostFBO at 16. Tail
// padding to 8-byte alignment makes 24.
static_assert (sizeof (ProcessOpenGLStruct) == 24 && offsetof (ProcessOpenGLStruct, HostFBO) == 16);
static_assert (sizeof (SetParameterElementValueStruct) == 16);
// The 64-bit flags need 8-byte alignment, so they start at 8 after 4 bytes of padding.
static_assert (sizeof (ParamEventStruct) == 16 && offsetof (ParamEventStruct, eventFlags) == 8);
static_assert (sizeof (GetParamEventsStruct) == 16);
