/*
 * Returns one shared instance, constructed on the first call.
 */
#include "PatternRandom.h"

PatternRandom& PatternRandom::getShared() noexcept
{
    static PatternRandom shared;
    return shared;
}
