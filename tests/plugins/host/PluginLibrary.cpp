/*
 * Loads a plugin's shared library, finds plugMain, initialises the plugin and copies its two info
 * blocks. Every query after that is one plugMain call made through call. The static helpers pack
 * numbers, floats and pointers into FFMixed and read results back. failedCode and failedPointer
 * tell the two failure forms apart. The destructor de-initialises the plugin and unloads the
 * library.
 */
#include "PluginLibrary.h"

#ifdef _WIN32
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#include <cstring>
#include <stdexcept>

namespace
{
#ifdef _WIN32
std::wstring widen (const std::string& utf8)
{
    // With length −1 the count includes the terminating zero, so "ab" gives 3 and the resize below
    // leaves 2 characters. When conversion fails, the buffer holds one zero and the result is
    // empty.
    const auto length = MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide (static_cast<size_t> (length > 0 ? length : 1), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
    wide.resize (wcslen (wide.c_str()));
    return wide;
}

void* openLibrary (const std::string& path, std::string& error)
{
    const auto module = LoadLibraryW (widen (path).c_str());
    if (module == nullptr)
        error = "error " + std::to_string (GetLastError());
    return module;
}

void closeLibrary (void* handle)
{
    FreeLibrary (static_cast<HMODULE> (handle));
}

void* lookUp (void* handle, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
}
#else
void* openLibrary (const std::string& path, std::string& error)
{
    // RTLD_NOW resolves every symbol at load, so missing ones fail here. RTLD_LOCAL keeps this
    // library's symbols out of lookups made for libraries loaded later.
    auto* handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        error = dlerror();
    return handle;
}

void closeLibrary (void* handle)
{
    dlclose (handle);
}

void* lookUp (void* handle, const char* name)
{
    return dlsym (handle, name);
}
#endif
} // namespace

PluginLibrary::PluginLibrary (const std::string& path)
{
    std::string error;
    handle = openLibrary (path, error);
    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + path + ": " + error);

    plugMain = reinterpret_cast<FF_Main_FuncPtr> (lookUp (handle, "plugMain"));
    if (plugMain == nullptr)
    {
        // The destructor does not run when the constructor throws, so the library is closed here.
        closeLibrary (handle);
        throw std::runtime_error (path + " exports no plugMain");
    }

    const auto infoResult = call (FF_GET_INFO);
    const auto extendedResult = call (FF_GET_EXTENDED_INFO);
    // Short-circuiting means FF_INITIALISE_V2 is sent only when both info calls returned a block.
    if (failedPointer (infoResult) || failedPointer (extendedResult) || failedCode (call (FF_INITIALISE_V2)))
    {
        closeLibrary (handle);
        throw std::runtime_error (path + " refused to initialise");
    }
    // The blocks are copied so info and extendedInfo answer without further calls into the plugin.
    infoCopy = *static_cast<const PluginInfoStruct*> (infoResult.PointerValue);
    extendedInfoCopy = *static_cast<const PluginExtendedInfoStruct*> (extendedResult.PointerValue);
}

PluginLibrary::~PluginLibrary()
{
    // Its result is ignored; the library is unloaded either way.
    call (FF_DEINITIALISE);
    closeLibrary (handle);
}

FFMixed PluginLibrary::call (FFUInt32 functionCode, FFMixed input, void* instance) const
{
    return plugMain (functionCode, input, instance);
}

void* PluginLibrary::findSymbol (const char* symbolName) const
{
    return lookUp (handle, symbolName);
}

const PluginInfoStruct& PluginLibrary::info() const
{
    return infoCopy;
}

const PluginExtendedInfoStruct& PluginLibrary::extendedInfo() const
{
    return extendedInfoCopy;
}

std::string PluginLibrary::uniqueId() const
{
    // Takes the whole fixed-size field, zero bytes included, without looking for a terminator.
    return std::string (infoCopy.PluginUniqueID, sizeof (infoCopy.PluginUniqueID));
}

std::string PluginLibrary::name() const
{
    // 16 bytes, zero-padded and not terminated when full.
    return std::string (infoCopy.PluginName, strnlen (infoCopy.PluginName, sizeof (infoCopy.PluginName)));
}

unsigned int PluginLibrary::numParameters() const
{
    const auto result = call (FF_GET_NUM_PARAMETERS);
    // A failing count reads as no parameters.
    return failedCode (result) ? 0 : result.UIntValue;
}

std::string PluginLibrary::parameterName (unsigned int index) const
{
    const auto result = call (FF_GET_PARAMETER_NAME, uintValue (index));
    return failedPointer (result) ? std::string() : std::string (static_cast<const char*> (result.PointerValue));
}

FFUInt32 PluginLibrary::parameterType (unsigned int index) const
{
    // Passes the raw answer on, so a bad index yields FF_FAIL itself.
    return call (FF_GET_PARAMETER_TYPE, uintValue (index)).UIntValue;
}

float PluginLibrary::parameterDefault (unsigned int index) const
{
    return asFloat (call (FF_GET_PARAMETER_DEFAULT, uintValue (index)));
}

std::optional<RangeStruct> PluginLibrary::parameterRange (unsigned int index) const
{
    // The range is returned only when the call answers FF_SUCCESS.
    GetRangeStruct query { index, { 0.0f, 0.0f } };
    if (call (FF_GET_RANGE, pointerValue (&query)).UIntValue != FF_SUCCESS)
        return std::nullopt;
    return query.range;
}

std::vector<std::string> PluginLibrary::elementNames (unsigned int index, void* instance) const
{
    std::vector<std::string> names;
    // A failing count gives an empty list; a failing name keeps its position as an empty string.
    const auto count = call (FF_GET_NUM_PARAMETER_ELEMENTS, uintValue (index), instance);
    if (failedCode (count))
        return names;
    for (FFUInt32 element = 0; element < count.UIntValue; ++element)
    {
        GetParameterElementNameStruct query { index, element };
        const auto result = call (FF_GET_PARAMETER_ELEMENT_NAME, pointerValue (&query), instance);
        names.push_back (failedPointer (result) ? std::string() : static_cast<const char*> (result.PointerValue));
    }
    return names;
}

std::vector<float> PluginLibrary::elementValues (unsigned int index, void* instance) const
{
    std::vector<float> values;
    const auto count = call (FF_GET_NUM_PARAMETER_ELEMENTS, uintValue (index), instance);
    if (failedCode (count))
        return values;
    for (FFUInt32 element = 0; element < count.UIntValue; ++element)
    {
        GetParameterElementValueStruct query { index, element };
        values.push_back (asFloat (call (FF_GET_PARAMETER_ELEMENT_VALUE, pointerValue (&query), instance)));
    }
    return values;
}

bool PluginLibrary::parameterVisible (unsigned int index, void* instance) const
{
    // Only an answer of exactly 1 counts as visible; FF_FAIL and any other value read as hidden.
    return call (FF_GET_PRAMETER_VISIBILITY, uintValue (index), instance).UIntValue == 1;
}

FFUInt32 PluginLibrary::capability (FFUInt32 cap) const
{
    return call (FF_GET_PLUGIN_CAPS, uintValue (cap)).UIntValue;
}

FFMixed PluginLibrary::pointerValue (const void* pointer)
{
    FFMixed value;
    // The cast only adapts to FFMixed's non-const field.
    value.PointerValue = const_cast<void*> (pointer);
    return value;
}

FFMixed PluginLibrary::uintValue (FFUInt32 number)
{
    FFMixed value;
    // Zeroing the pointer first clears the bytes of the union that the 32-bit number does not
    // cover.
    value.PointerValue = nullptr;
    value.UIntValue = number;
    return value;
}

FFMixed PluginLibrary::floatValue (float number)
{
    FFUInt32 bits;
    // memcpy moves the float's bits unchanged into the integer without punning through a cast.
    std::memcpy (&bits, &number, sizeof (bits));
    return uintValue (bits);
}

float PluginLibrary::asFloat (FFMixed value)
{
    float number;
    std::memcpy (&number, &value.UIntValue, sizeof (number));
    return number;
}

bool PluginLibrary::failedCode (FFMixed value)
{
    return value.UIntValue == FF_FAIL;
}

bool PluginLibrary::failedPointer (FFMixed value)
{
    // Pointer-returning calls may fail either with a null pointer or with the FF_FAIL code, so
    // both are checked.
    return value.PointerValue == nullptr || value.UIntValue == FF_FAIL;
}
