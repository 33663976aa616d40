#pragma once

#include "Param.h"

namespace ffglqs
{
/** A float (type standard) or whole-number (type integer) parameter with its own range.

    How range values travel: in real units. The host learns the range through FF_GET_RANGE, shows
    it, and sends values inside it; the default it reads is in the same units. So a plugin's
    formulas read seconds, pixels or frame counts directly from GetValue(). Whatever arrives is
    clamped to the range (a NaN is ignored), so a formula that divides by a value whose range
    excludes 0 never divides by zero. An integer parameter keeps the value as sent (the host
    sends whole numbers); formulas round or truncate as they need. */
class ParamRange : public Param
{
public:
    struct Range
    {
        float min;
        float max;
    };

    static std::shared_ptr<ParamRange> Create (std::string name, float defaultValue, Range range, FFUInt32 type = FF_TYPE_STANDARD);

    ParamRange (std::string name, FFUInt32 type, float defaultValue, Range range);

    void SetValue (float value) override;
    Range GetRange() const { return range; }

private:
    Range range;
};
} // namespace ffglqs
