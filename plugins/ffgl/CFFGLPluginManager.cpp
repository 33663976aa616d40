/*
 * Keeps each parameter's metadata in a table indexed by parameter number. The setters reach
 * entries through at, which grows the table to fit. The getters use find, which never grows it, so
 * each getter returns its own fallback for an unknown index. Visibility is stored here, while
 * CFFGLPlugin decides when a change raises an event.
 */
#include "CFFGLPluginManager.h"

const CFFGLPluginManager::ParamInfo* CFFGLPluginManager::find (unsigned int index) const
{
    return index < params.size() ? &params[index] : nullptr;
}

CFFGLPluginManager::ParamInfo& CFFGLPluginManager::at (unsigned int index)
{
    // Growing fills every skipped index with a default ParamInfo, so setting index 5 on an empty
    // table creates six entries. A reference returned earlier may be invalidated by a later
    // growth.
    if (index >= params.size())
        params.resize (index + 1);
    return params[index];
}

const char* CFFGLPluginManager::GetParamName (unsigned int index) const
{
    const auto* param = find (index);
    return param != nullptr ? param->name.c_str() : nullptr;
}

FFUInt32 CFFGLPluginManager::GetParamType (unsigned int index) const
{
    const auto* param = find (index);
    // An unknown index yields FF_FAIL in place of a type.
    return param != nullptr ? param->type : FF_FAIL;
}

FFUInt32 CFFGLPluginManager::GetParamUsage (unsigned int index) const
{
    const auto* param = find (index);
    // Buffer parameters report FFT usage; all others, and unknown indices, report standard usage.
    return param != nullptr && param->type == FF_TYPE_BUFFER ? FF_USAGE_FFT : FF_USAGE_STANDARD;
}

float CFFGLPluginManager::GetParamDefault (unsigned int index) const
{
    const auto* param = find (index);
    return param != nullptr ? param->defaultValue : 0.0f;
}

RangeStruct CFFGLPluginManager::GetParamRange (unsigned int index) const
{
    const auto* param = find (index);
    // An unknown index reports the range 0 to 1.
    return param != nullptr ? param->range : RangeStruct { 0.0f, 1.0f };
}

bool CFFGLPluginManager::GetParamVisibility (unsigned int index) const
{
    const auto* param = find (index);
    return param != nullptr && param->visible;
}

const std::string& CFFGLPluginManager::GetParamGroup (unsigned int index) const
{
    // A static empty string lets an unknown index still return a valid reference.
    static const std::string none;
    const auto* param = find (index);
    return param != nullptr ? param->group : none;
}

unsigned int CFFGLPluginManager::GetNumParamElements (unsigned int index) const
{
    const auto* param = find (index);
    return param != nullptr ? static_cast<unsigned int> (param->elementNames.size()) : 0;
}

const char* CFFGLPluginManager::GetParamElementName (unsigned int index, unsigned int element) const
{
    const auto* param = find (index);
    // The element is checked against the names here and against the values in the value getter,
    // since each list is read on its own.
    if (param == nullptr || element >= param->elementNames.size())
        return nullptr;
    return param->elementNames[element].c_str();
}

bool CFFGLPluginManager::GetParamElementValue (unsigned int index, unsigned int element, float& value) const
{
    const auto* param = find (index);
    if (param == nullptr || element >= param->elementValues.size())
        return false;
    value = param->elementValues[element];
    return true;
}

void CFFGLPluginManager::SetParamInfo (unsigned int index, const char* name, FFUInt32 type, float defaultValue)
{
    auto& param = at (index);
    // A null name is stored as an empty string, so GetParamName returns a non-null pointer for
    // every known index.
    param.name = name != nullptr ? name : "";
    param.type = type;
    param.defaultValue = defaultValue;
}

void CFFGLPluginManager::SetParamRange (unsigned int index, float min, float max)
{
    at (index).range = { min, max };
}

void CFFGLPluginManager::SetParamGroup (unsigned int index, const std::string& group)
{
    at (index).group = group;
}

bool CFFGLPluginManager::SetParamElements (unsigned int index, std::vector<std::string> names, std::vector<float> values)
{
    // Names and values pair up by position. A length mismatch returns false before at is called,
    // so the table neither grows nor changes.
    if (names.size() != values.size())
        return false;
    auto& param = at (index);
    param.elementNames = std::move (names);
    param.elementValues = std::move (values);
    return true;
}

void CFFGLPluginManager::SetParamVisibilityInfo (unsigned int index, bool visible)
{
    at (index).visible = visible;
}
