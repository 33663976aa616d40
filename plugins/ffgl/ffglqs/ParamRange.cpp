/*
 * Ranged parameters clamp the default and each host value to a min .. max pair that is first put
 * in ascending order.
 */
#include "ParamRange.h"

#include <algorithm>
#include <cmath>

namespace ffglqs
{
namespace
{
// Swaps reversed bounds, so {10, 2} becomes {2, 10}. std::clamp needs the lower bound not to
// exceed the upper one.
ParamRange::Range ordered (ParamRange::Range range)
{
    if (range.max < range.min)
        std::swap (range.min, range.max);
    return range;
}
} // namespace

std::shared_ptr<ParamRange> ParamRange::Create (std::string name, float defaultValue, Range range, FFUInt32 type)
{
    return std::make_shared<ParamRange> (std::move (name), type, defaultValue, range);
}

// The default is clamped to the ordered range, so a default of 15 with range {10, 2} is stored as
// 10.
ParamRange::ParamRange (std::string paramName, FFUInt32 paramType, float defaultParamValue, Range paramRange)
    : Param (std::move (paramName), paramType,
             std::clamp (defaultParamValue, ordered (paramRange).min, ordered (paramRange).max)),
      range (ordered (paramRange))
{
}

void ParamRange::SetValue (float value)
{
    if (! std::isnan (value))
        currentValue = std::clamp (value, range.min, range.max);
}
} // namespace ffglqs
