#pragma once

#include "ffglqs/ParamOption.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantor
{
/** The choices a list parameter offers for one published list of records, made once on the
    watcher thread that publishes the list: the element names and values the host sees (one per
    record, value = index, or a placeholder of value 0 when there is none), the parameter's own
    options, and the records' keys, so that a frame finds where a selected record moved to without
    walking the list. Immutable once made, so every plugin instance shares it. */
class OptionList
{
public:
    using Option = ffglqs::ParamOption::Option;

    /** The choices of records with these names and keys (one each, in order). */
    OptionList (std::vector<std::string> recordNames, const std::vector<juce::int64>& recordKeys, const char* placeholder);

    /** The choices of a list of records, named by their `name` and keyed by `keyOf`. */
    template <typename Record, typename KeyOf>
    static std::shared_ptr<const OptionList> of (const juce::Array<Record>& records, KeyOf keyOf, const char* placeholder)
    {
        std::vector<std::string> recordNames;
        std::vector<juce::int64> recordKeys;
        recordNames.reserve (static_cast<size_t> (records.size()));
        recordKeys.reserve (static_cast<size_t> (records.size()));
        for (const auto& record : records)
        {
            recordNames.push_back (record.name.toStdString());
            recordKeys.push_back (keyOf (record));
        }
        return std::make_shared<const OptionList> (std::move (recordNames), recordKeys, placeholder);
    }

    const std::vector<std::string>& getNames() const { return names; }
    const std::vector<float>& getValues() const { return values; }
    const std::vector<Option>& getOptions() const { return options; }
    /** How many records the choices stand for (0 when only the placeholder is offered). */
    int getNumRecords() const { return numRecords; }

    /** The value of the last record with this key, or `fallback` when no record has it. */
    float positionOf (juce::int64 key, float fallback) const;

private:
    std::vector<std::string> names;
    std::vector<float> values;
    std::vector<Option> options;
    /** (key, index) of every record, sorted. */
    std::vector<std::pair<juce::int64, int>> keyed;
    int numRecords = 0;
};
} // namespace vantor
