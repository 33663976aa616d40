/*
 * Option parameters store the chosen index as a whole-number float and fall back to index 0 for
 * anything outside the list.
 */
#include "ParamOption.h"

#include <cmath>

namespace ffglqs
{
std::shared_ptr<ParamOption> ParamOption::Create (std::string name, std::vector<Option> options, size_t defaultIndex)
{
    return std::make_shared<ParamOption> (std::move (name), std::move (options), defaultIndex);
}

// A default index past the end of the list becomes 0, for example index 5 with three options.
ParamOption::ParamOption (std::string paramName, std::vector<Option> optionList, size_t defaultIndex)
    : Param (std::move (paramName), FF_TYPE_OPTION, defaultIndex < optionList.size() ? static_cast<float> (defaultIndex) : 0.0f),
      options (std::move (optionList))
{
}

void ParamOption::SetValue (float value)
{
    if (std::isnan (value))
        return;
    // With three options, 2.7 stores 2, while 3.0 and -1 store 0. An empty list always stores 0.
    const bool inList = value >= 0.0f && value < static_cast<float> (options.size());
    currentValue = inList ? std::floor (value) : 0.0f;
}
} // namespace ffglqs
