/*
 * Boolean parameters store exactly 0 or 1, for the default and for host values alike.
 */
#include "ParamBool.h"

#include <cmath>

namespace ffglqs
{
std::shared_ptr<ParamBool> ParamBool::Create (std::string name, bool defaultValue)
{
    return std::make_shared<ParamBool> (std::move (name), defaultValue);
}

ParamBool::ParamBool (std::string paramName, bool defaultValue)
    : Param (std::move (paramName), FF_TYPE_BOOLEAN, defaultValue ? 1.0f : 0.0f)
{
}

void ParamBool::SetValue (float value)
{
    // 0.5 is the cut: 0.49 stores 0 and 0.5 stores 1. A NaN leaves the switch as it was.
    if (! std::isnan (value))
        currentValue = value >= 0.5f ? 1.0f : 0.0f;
}
} // namespace ffglqs
