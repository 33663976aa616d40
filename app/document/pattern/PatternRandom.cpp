/*
 * Hands out one program-wide PatternRandom, built on its first use.
 */
#include "pattern/PatternRandom.h"

namespace vantor
{
PatternRandom& PatternRandom::getShared() noexcept
{
    static PatternRandom shared;
    return shared;
}
} // namespace vantor
