#pragma once

#include "Param.h"

namespace ffglqs
{
/** A switch (type boolean): 0 or 1; a value of 0.5 or more from the host switches it on. */
class ParamBool : public Param
{
public:
    static std::shared_ptr<ParamBool> Create (std::string name, bool defaultValue = false);

    ParamBool (std::string name, bool defaultValue);

    void SetValue (float value) override;
    bool GetBoolValue() const { return currentValue != 0.0f; }
};
} // namespace ffglqs
