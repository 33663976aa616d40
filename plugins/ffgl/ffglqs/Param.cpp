/*
 * Builds standard parameters whose default and every host value are kept within 0 .. 1.
 */
#include "Param.h"

#include <algorithm>
#include <cmath>

namespace ffglqs
{
std::shared_ptr<Param> Param::Create (std::string name, float defaultValue, FFUInt32 type)
{
    // A default outside 0 .. 1 is clamped, so 1.5 becomes 1.
    return std::make_shared<Param> (std::move (name), type, std::clamp (defaultValue, 0.0f, 1.0f));
}

Param::Param (std::string paramName, FFUInt32 paramType, float defaultParamValue)
    : currentValue (defaultParamValue),
      name (std::move (paramName)),
      type (paramType),
      defaultValue (defaultParamValue)
{
}

void Param::SetValue (float value)
{
    // The NaN test is needed because std::clamp would let a NaN through unchanged.
    if (! std::isnan (value))
        currentValue = std::clamp (value, 0.0f, 1.0f);
}
} // namespace ffglqs
