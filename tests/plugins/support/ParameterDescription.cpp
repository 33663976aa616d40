/*
 * Checks with gtest that a plugin library reports its parameters as a list of descriptions says,
 * one description per index.
 */
#include "ParameterDescription.h"

#include <gtest/gtest.h>

void ParameterDescription::expectAll (const PluginLibrary& library, const std::vector<ParameterDescription>& parameters)
{
    // ASSERT_EQ returns here on a count mismatch, so no parameter is compared against the wrong
    // index.
    ASSERT_EQ (library.numParameters(), parameters.size());
    for (unsigned int i = 0; i < parameters.size(); ++i)
        parameters[i].expectMatches (library, i);
}

void ParameterDescription::expectMatches (const PluginLibrary& library, unsigned int index) const
{
    // Labels every failure below with the index and the expected name.
    SCOPED_TRACE (std::string ("parameter ") + std::to_string (index) + " " + name);
    EXPECT_EQ (library.parameterName (index), name);
    EXPECT_EQ (library.parameterType (index), type);
    EXPECT_FLOAT_EQ (library.parameterDefault (index), defaultValue);
    // Bounds are checked only when the library reports a range.
    if (const auto range = library.parameterRange (index))
    {
        EXPECT_FLOAT_EQ (range->min, minimum);
        EXPECT_FLOAT_EQ (range->max, maximum);
    }
    // An empty list skips the element-name check.
    if (! elements.empty())
    {
        EXPECT_EQ (library.elementNames (index), elements);
    }
}
