/*
 * Keeps a copy of one sequence's steps and copies them again only when the sequence index or the
 * shared sequences stamp has changed.
 */
#include "StepsSnapshot.h"

#include "exchange/VantorData.h"

namespace vantor
{
void StepsSnapshot::refresh (int sequenceIndex)
{
    if (sequenceIndex == index && VantorData::getSequencesStamp() == stamp)
        return;

    stamp = VantorData::copySteps (sequenceIndex, steps);
    index = sequenceIndex;
}
} // namespace vantor
