/*
 * Event parameters start at 0 and keep Param's clamped 0 .. 1 storage.
 */
#include "ParamEvent.h"

namespace ffglqs
{
std::shared_ptr<ParamEvent> ParamEvent::Create (std::string name)
{
    return std::make_shared<ParamEvent> (std::move (name));
}

ParamEvent::ParamEvent (std::string paramName)
    : Param (std::move (paramName), FF_TYPE_EVENT, 0.0f)
{
}
} // namespace ffglqs
