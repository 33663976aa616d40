#pragma once

#include "FFGL.h"

#include <memory>
#include <string>

namespace ffglqs
{
/** A float parameter from 0 to 1 (type standard, or one of the colour types hue, saturation,
    brightness, alpha, red, green, blue). Values the host sends are clamped to 0 .. 1; a NaN is
    ignored and the value stays as it was. */
class Param
{
public:
    static std::shared_ptr<Param> Create (std::string name, float defaultValue = 0.0f, FFUInt32 type = FF_TYPE_STANDARD);

    Param (std::string name, FFUInt32 type, float defaultValue);
    virtual ~Param() = default;

    const std::string& GetName() const { return name; }
    FFUInt32 GetType() const { return type; }
    float GetDefault() const { return defaultValue; }

    /** Takes a value from the host, in the parameter's own units. */
    virtual void SetValue (float value);
    virtual float GetValue() const { return currentValue; }

protected:
    float currentValue;

private:
    std::string name;
    FFUInt32 type;
    float defaultValue;
};
} // namespace ffglqs
