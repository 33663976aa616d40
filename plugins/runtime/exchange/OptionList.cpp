#include "exchange/OptionList.h"

#include <algorithm>
#include <limits>

namespace vantor
{
OptionList::OptionList (std::vector<std::string> recordNames, const std::vector<juce::int64>& recordKeys, const char* placeholder)
    : names (std::move (recordNames)), numRecords (static_cast<int> (names.size()))
{
    keyed.reserve (recordKeys.size());
    for (size_t i = 0; i < recordKeys.size(); ++i)
        keyed.emplace_back (recordKeys[i], static_cast<int> (i));
    std::sort (keyed.begin(), keyed.end());

    if (names.empty())
        names.push_back (placeholder);
    values.reserve (names.size());
    options.reserve (names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        values.push_back (static_cast<float> (i));
        options.push_back ({ names[i], values.back() });
    }
}

float OptionList::positionOf (juce::int64 key, float fallback) const
{
    // Past every pair of this key: the one before it, if of this key, is its last record.
    const auto after = std::upper_bound (keyed.begin(), keyed.end(), std::make_pair (key, std::numeric_limits<int>::max()));
    if (after == keyed.begin() || std::prev (after)->first != key)
        return fallback;
    return static_cast<float> (std::prev (after)->second);
}
} // namespace vantor
