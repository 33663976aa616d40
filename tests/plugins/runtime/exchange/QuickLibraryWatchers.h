#pragma once

#include "exchange/VantorData.h"

#include <array>

/** Makes the library's three watchers poll every `milliseconds` (they must not be running) and
    gives them their interval back afterwards: they live as long as the test program, and the
    tests after this one expect them as the plugins have them. */
class QuickLibraryWatchers
{
public:
    explicit QuickLibraryWatchers (int milliseconds)
    {
        for (size_t i = 0; i < watchers.size(); ++i)
        {
            previous[i] = watchers[i]->getPollInterval();
            watchers[i]->setPollInterval (milliseconds);
        }
    }

    ~QuickLibraryWatchers()
    {
        for (size_t i = 0; i < watchers.size(); ++i)
            watchers[i]->setPollInterval (previous[i]);
    }

private:
    using ExchangeFile = vantor::VantorData::ExchangeFile;
    const std::array<vantor::FileWatcher*, 3> watchers { &vantor::VantorData::watcherOf (ExchangeFile::sequences),
                                                         &vantor::VantorData::watcherOf (ExchangeFile::views),
                                                         &vantor::VantorData::watcherOf (ExchangeFile::slices) };
    std::array<int, 3> previous {};

    JUCE_DECLARE_NON_COPYABLE (QuickLibraryWatchers)
};
