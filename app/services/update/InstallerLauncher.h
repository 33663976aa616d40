#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Starts a downloaded installer package. The program starts it through the system; tests
    record what would have started. */
class InstallerLauncher
{
public:
    virtual ~InstallerLauncher() = default;

    /** Starts the package; fails when it could not be started. */
    virtual juce::Result start (const juce::File& package) = 0;
};
} // namespace vantor
