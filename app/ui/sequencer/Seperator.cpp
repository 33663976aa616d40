/*
 * Fills its whole area with the accent colour.
 */
#include "sequencer/Seperator.h"

#include "lookandfeel/Palette.h"

namespace vantor
{
void Seperator::paint (juce::Graphics& g)
{
    g.fillAll (Palette::accentColour);
}
} // namespace vantor
