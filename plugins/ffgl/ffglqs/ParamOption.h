#pragma once

#include "Param.h"

#include <vector>

namespace ffglqs
{
/** A drop-down (type option). The host sees one element per option, registered with its index
    as value, and sends the chosen element's value; so the parameter's value is the index of the
    chosen option, as a float. An index beyond the list (or below 0) selects 0; a fractional
    value is truncated to its index. */
class ParamOption : public Param
{
public:
    struct Option
    {
        std::string name;
        float value = 0.0f;
    };

    static std::shared_ptr<ParamOption> Create (std::string name, std::vector<Option> options, size_t defaultIndex = 0);

    ParamOption (std::string name, std::vector<Option> options, size_t defaultIndex);

    void SetValue (float value) override;

    const std::vector<Option>& GetOptions() const { return options; }
    /** Replaces the option list; the value is not touched. */
    void SetOptions (std::vector<Option> newOptions) { options = std::move (newOptions); }
    size_t GetNumOptions() const { return options.size(); }
    /** The chosen option's index, always inside the list when it is not empty. */
    size_t GetIndex() const { return static_cast<size_t> (currentValue); }

private:
    std::vector<Option> options;
};
} // namespace ffglqs
