#pragma once

#include "FFGL.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** One FFGL plugin library, loaded as an FFGL 2 host loads it: dlopen with RTLD_NOW | RTLD_LOCAL
    (LoadLibraryW on Windows), plugMain looked up, FF_GET_INFO, then FF_INITIALISE_V2. The
    destructor sends FF_DEINITIALISE and closes the library. Library-wide queries are typed wrappers over plugMain. */
class PluginLibrary
{
public:
    /** Loads and initialises; throws std::runtime_error when the library cannot be loaded, has
        no plugMain or refuses to initialise. */
    explicit PluginLibrary (const std::string& path);
    ~PluginLibrary();

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;

    /** plugMain itself, for calls the wrappers do not cover. */
    FFMixed call (FFUInt32 functionCode, FFMixed input = pointerValue (nullptr), void* instance = nullptr) const;
    /** A symbol the library exports (nullptr when it exports no such name). */
    void* findSymbol (const char* name) const;

    const PluginInfoStruct& info() const;
    const PluginExtendedInfoStruct& extendedInfo() const;
    std::string uniqueId() const;
    std::string name() const;

    unsigned int numParameters() const;
    std::string parameterName (unsigned int index) const;
    FFUInt32 parameterType (unsigned int index) const;
    float parameterDefault (unsigned int index) const;
    std::optional<RangeStruct> parameterRange (unsigned int index) const;
    std::vector<std::string> elementNames (unsigned int index, void* instance = nullptr) const;
    std::vector<float> elementValues (unsigned int index, void* instance = nullptr) const;
    bool parameterVisible (unsigned int index, void* instance = nullptr) const;
    FFUInt32 capability (FFUInt32 cap) const;

    static FFMixed pointerValue (const void* pointer);
    static FFMixed uintValue (FFUInt32 value);
    static FFMixed floatValue (float value);
    static float asFloat (FFMixed value);
    /** Failure of a call that returns a code or a number: the low word is FF_FAIL. */
    static bool failedCode (FFMixed value);
    /** Failure of a call that returns a pointer: a robust host treats a null pointer and a low
        word of FF_FAIL both as failure. */
    static bool failedPointer (FFMixed value);

private:
    void* handle = nullptr;
    FF_Main_FuncPtr plugMain = nullptr;
    PluginInfoStruct infoCopy {};
    PluginExtendedInfoStruct extendedInfoCopy {};
};
