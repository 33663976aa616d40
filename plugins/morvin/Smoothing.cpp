/*
 * Smooths samples exponentially, skips non-finite samples and takes the first sample as it is.
 */
#include "Smoothing.h"

#include <cmath>

namespace vantor
{
float Smoothing::step (float sample)
{
    if (! std::isfinite (sample))
        return current;
    current = first ? sample : (1.0f - factor) * sample + factor * current;
    first = false;
    return current;
}
} // namespace vantor
