/*
 * Builds the immutable choices of a list parameter. Each record becomes an option whose value is
 * its position, and the values are also copied into a flat vector. A (key, index) table sorted by
 * key lets positionOf find a record's position by binary search.
 */
#include "exchange/OptionList.h"

#include <algorithm>
#include <limits>

namespace vantor
{
namespace
{
std::vector<OptionList::Option> optionsNamed (std::vector<std::string> names)
{
    std::vector<OptionList::Option> options;
    options.reserve (names.size());
    for (auto& name : names)
        options.push_back ({ std::move (name), static_cast<float> (options.size()) });
    return options;
}
} // namespace

OptionList::OptionList (std::vector<std::string> recordNames, const std::vector<juce::int64>& recordKeys, const char* placeholder)
    : OptionList (MadeOptions(), optionsNamed (std::move (recordNames)), recordKeys, placeholder)
{
}

OptionList::OptionList (MadeOptions, std::vector<Option> recordOptions, const std::vector<juce::int64>& recordKeys, const char* placeholder)
    : options (std::move (recordOptions)), keys (recordKeys), numRecords (static_cast<int> (options.size()))
{
    keyed.reserve (recordKeys.size());
    for (size_t i = 0; i < recordKeys.size(); ++i)
        keyed.emplace_back (recordKeys[i], static_cast<int> (i));
    // Pairs sort by key and then by index, so records sharing a key sit together with the last
    // record last.
    std::sort (keyed.begin(), keyed.end());

    // numRecords was taken before this line, so a list offering only the placeholder still reports
    // 0 records.
    if (options.empty())
        options.push_back ({ placeholder, 0.0f });
    values.reserve (options.size());
    for (const auto& option : options)
        values.push_back (option.value);
}

std::vector<std::string> OptionList::getNames() const
{
    std::vector<std::string> names;
    names.reserve (options.size());
    for (const auto& option : options)
        names.push_back (option.name);
    return names;
}

float OptionList::positionOf (juce::int64 key, float fallback) const
{
    // Past every pair of this key: the one before it, if of this key, is its last record.
    const auto after = std::upper_bound (keyed.begin(), keyed.end(), std::make_pair (key, std::numeric_limits<int>::max()));
    // For keyed {(5,0), (7,1), (7,3)} and key 7, after is end and its predecessor (7,3) gives 3.
    // For key 6, after points at (7,1), and the predecessor (5,0) does not match, so fallback is
    // returned.
    if (after == keyed.begin() || std::prev (after)->first != key)
        return fallback;
    return static_cast<float> (std::prev (after)->second);
}

juce::int64 OptionList::keyAt (int position) const
{
    // keys holds record keys only, so with no records the placeholder's position 0 reads as 0.
    return juce::isPositiveAndBelow (position, static_cast<int> (keys.size())) ? keys[static_cast<size_t> (position)] : 0;
}
} // namespace vantor
