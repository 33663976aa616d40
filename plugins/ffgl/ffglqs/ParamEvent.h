#pragma once

#include "Param.h"

namespace ffglqs
{
/** A momentary button (type event): holds the value the host last sent, 1 while the button is
    held and 0 after its release. */
class ParamEvent : public Param
{
public:
    static std::shared_ptr<ParamEvent> Create (std::string name);

    explicit ParamEvent (std::string name);
};
} // namespace ffglqs
