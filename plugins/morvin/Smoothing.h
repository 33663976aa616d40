#pragma once

namespace vantor
{
/** Exponential smoothing of a measured value: the first sample is taken as it is, each later one
    moves the value by (1 - factor) of the difference. Samples that are not finite (a host's
    tempo, say) are passed over, so one bad sample cannot spoil every later value. */
class Smoothing
{
public:
    explicit Smoothing (float factor) : factor (factor) {}

    /** Takes a sample and returns the smoothed value. */
    float step (float sample);
    float value() const { return current; }

private:
    float factor;
    float current = 0.0f;
    bool first = true;
};
} // namespace vantor
