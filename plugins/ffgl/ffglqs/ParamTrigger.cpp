/*
 * One-shot parameters that latch on and stay on until the plugin calls Reset.
 */
#include "ParamTrigger.h"

namespace ffglqs
{
std::shared_ptr<ParamTrigger> ParamTrigger::Create (std::string name)
{
    return std::make_shared<ParamTrigger> (std::move (name));
}

ParamTrigger::ParamTrigger (std::string paramName)
    : ParamEvent (std::move (paramName))
{
}

void ParamTrigger::SetValue (float value)
{
    // Values below 0.5, including the host's release and NaN, never clear the latch; only Reset
    // does.
    if (value >= 0.5f)
        currentValue = 1.0f;
}
} // namespace ffglqs
