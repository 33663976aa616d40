#include "exchange/StepsSnapshot.h"

#include "exchange/VantorData.h"

namespace vantor
{
bool StepsSnapshot::refresh (int sequenceIndex)
{
    if (sequenceIndex == index && VantorData::getKnownStepsStamp() == stamp)
        return false;

    stamp = VantorData::copySteps (sequenceIndex, steps, repeats);
    index = sequenceIndex;
    return true;
}
} // namespace vantor
