/*
 * Copies the selected sequence's known steps again only when the selection or the known-steps
 * stamp differs from what it last copied.
 */
#include "exchange/StepsSnapshot.h"

#include "exchange/VantorData.h"

namespace vantor
{
bool StepsSnapshot::refresh (const Selection& sequence)
{
    if (sequence == selection && VantorData::getKnownStepsStamp() == stamp)
        return false;

    stamp = VantorData::copySteps (sequence, steps, repeats);
    selection = sequence;
    return true;
}
} // namespace vantor
