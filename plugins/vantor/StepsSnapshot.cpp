#include "StepsSnapshot.h"

#include "exchange/VantorData.h"

namespace vantor
{
void StepsSnapshot::refresh (int sequenceIndex)
{
    if (sequenceIndex == index && VantorData::sequencesStamp.load() == stamp)
        return;

    const juce::ScopedReadLock readLock (VantorData::sequencesLock);
    // Stamped under the lock: the stamp and the list change together under the write lock.
    stamp = VantorData::sequencesStamp.load();
    index = sequenceIndex;
    if (juce::isPositiveAndBelow (sequenceIndex, VantorData::sharedSequences.size()))
        steps = VantorData::sharedSequences.getReference (sequenceIndex).steps;
    else
        steps.clearQuick();
}
} // namespace vantor
