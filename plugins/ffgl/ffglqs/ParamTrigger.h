#pragma once

#include "ParamEvent.h"

namespace ffglqs
{
/** A one-shot button (type event): reads 1 from the moment the host fires it (sends 0.5 or more)
    until the end of the frame that follows, when the quick-start base resets every trigger to 0.
    A release the host sends within that frame does not cancel the shot. */
class ParamTrigger : public ParamEvent
{
public:
    static std::shared_ptr<ParamTrigger> Create (std::string name);

    explicit ParamTrigger (std::string name);

    void SetValue (float value) override;
    void Reset() { currentValue = 0.0f; }
};
} // namespace ffglqs
