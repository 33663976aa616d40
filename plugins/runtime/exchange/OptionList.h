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
    /** Tells the constructor the records' options are already made. */
    struct MadeOptions
    {
    };
    /** The same from the records' options already made (one per record, value = index). */
    OptionList (MadeOptions, std::vector<Option> recordOptions, const std::vector<juce::int64>& recordKeys, const char* placeholder);

    /** The choices of a list of records, named by their `name` and keyed by `keyOf`. */
    template <typename Record, typename KeyOf>
    static std::shared_ptr<const OptionList> of (const juce::Array<Record>& records, KeyOf keyOf, const char* placeholder)
    {
        // The options are made straight from the records: no list of the names alone lives
        // beside them, even for a moment.
        std::vector<Option> recordOptions;
        std::vector<juce::int64> recordKeys;
        recordOptions.reserve (static_cast<size_t> (records.size()));
        recordKeys.reserve (static_cast<size_t> (records.size()));
        for (const auto& record : records)
        {
            recordOptions.push_back ({ record.name.toStdString(), static_cast<float> (recordOptions.size()) });
            recordKeys.push_back (keyOf (record));
        }
        return std::make_shared<const OptionList> (MadeOptions(), std::move (recordOptions), recordKeys, placeholder);
    }

    /** The element names, made from the options on each call: a host takes a copy of them anyway,
        and a list of millions of records keeps its names once. */
    std::vector<std::string> getNames() const;
    const std::vector<float>& getValues() const { return values; }
    const std::vector<Option>& getOptions() const { return options; }
    /** How many records the choices stand for (0 when only the placeholder is offered). */
    int getNumRecords() const { return numRecords; }

    /** The value of the last record with this key, or `fallback` when no record has it. */
    float positionOf (juce::int64 key, float fallback) const;

    /** The key of the record at this position; 0 out of range (and for the placeholder). */
    juce::int64 keyAt (int position) const;

private:
    std::vector<float> values;
    std::vector<Option> options;
    std::vector<juce::int64> keys;
    /** (key, index) of every record, sorted. */
    std::vector<std::pair<juce::int64, int>> keyed;
    int numRecords = 0;
};
} // namespace vantor
