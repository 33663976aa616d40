#include "store/Uid.h"

namespace vantor
{
juce::int64 createUid()
{
    // Uuid::toString gives the 32 lower-case hex digits of its bytes in order, no separators.
    return juce::Uuid().toString().hashCode64();
}
} // namespace vantor
