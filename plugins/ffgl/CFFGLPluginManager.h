#pragma once

#include "FFGL.h"

#include <string>
#include <vector>

/** What a plugin tells the host about its inputs and parameters: names, types, defaults,
    ranges, option elements, visibility and groups.

    Every plugin instance carries its own table (the base of CFFGLPlugin); the host's library-wide
    queries are answered from the prototype instance plugMain creates at initialisation, and
    queries that name an instance from that instance, so a plugin may change its elements or
    visibility at run time. Indexes outside the table answer with failure values, never a crash. */
class CFFGLPluginManager
{
public:
    CFFGLPluginManager() = default;
    virtual ~CFFGLPluginManager() = default;

    unsigned int GetMinInputs() const { return minInputs; }
    unsigned int GetMaxInputs() const { return maxInputs; }

    unsigned int GetNumParams() const { return static_cast<unsigned int> (params.size()); }
    bool IsValidParam (unsigned int index) const { return index < params.size(); }

    /** The parameter's name, or nullptr for a bad index. */
    const char* GetParamName (unsigned int index) const;
    /** An FF_TYPE_* value, or FF_FAIL for a bad index. */
    FFUInt32 GetParamType (unsigned int index) const;
    FFUInt32 GetParamUsage (unsigned int index) const;
    /** The default, in the parameter's own units (see ffglqs::ParamRange); 0 for a bad index. */
    float GetParamDefault (unsigned int index) const;
    /** The range the host shows and sends; 0 .. 1 unless the plugin set one. */
    RangeStruct GetParamRange (unsigned int index) const;
    bool GetParamVisibility (unsigned int index) const;
    /** The group name, empty when the parameter has none. */
    const std::string& GetParamGroup (unsigned int index) const;

    unsigned int GetNumParamElements (unsigned int index) const;
    /** The element's name, or nullptr for a bad parameter or element index. */
    const char* GetParamElementName (unsigned int index, unsigned int element) const;
    /** The element's value; false for a bad parameter or element index. */
    bool GetParamElementValue (unsigned int index, unsigned int element, float& value) const;

protected:
    void SetMinInputs (unsigned int count) { minInputs = count; }
    void SetMaxInputs (unsigned int count) { maxInputs = count; }

    /** Declares parameter `index` (the table grows to hold it). */
    void SetParamInfo (unsigned int index, const char* name, FFUInt32 type, float defaultValue);
    void SetParamRange (unsigned int index, float min, float max);
    void SetParamGroup (unsigned int index, const std::string& group);
    /** Replaces the option elements the host sees. Lists of unequal length are refused. */
    bool SetParamElements (unsigned int index, std::vector<std::string> names, std::vector<float> values);
    void SetParamVisibilityInfo (unsigned int index, bool visible);

private:
    struct ParamInfo
    {
        std::string name;
        FFUInt32 type = FF_TYPE_STANDARD;
        float defaultValue = 0.0f;
        RangeStruct range { 0.0f, 1.0f };
        bool visible = true;
        std::string group;
        std::vector<std::string> elementNames;
        std::vector<float> elementValues;
    };

    const ParamInfo* find (unsigned int index) const;
    ParamInfo& at (unsigned int index);

    unsigned int minInputs = 0, maxInputs = 0;
    std::vector<ParamInfo> params;
};
