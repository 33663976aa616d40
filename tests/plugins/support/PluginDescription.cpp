/*
 * Checks with gtest what a plugin library reports about itself against a description: the API
 * major version must be 2, About must be non-empty, and both input-frame capabilities must equal
 * `inputs`.
 */
#include "PluginDescription.h"

#include <gtest/gtest.h>

#include <cstring>

void PluginDescription::expectMatches (const PluginLibrary& library) const
{
    EXPECT_EQ (library.uniqueId(), id);
    EXPECT_EQ (library.name(), name);
    EXPECT_EQ (library.info().PluginType, type);
    EXPECT_EQ (library.info().APIMajorVersion, 2u);
    EXPECT_EQ (library.info().APIMinorVersion, apiMinor);
    EXPECT_EQ (library.extendedInfo().PluginMajorVersion, majorVersion);
    EXPECT_EQ (library.extendedInfo().PluginMinorVersion, minorVersion);
    EXPECT_STREQ (library.extendedInfo().Description, description);
    EXPECT_GT (std::strlen (library.extendedInfo().About), 0u);
    EXPECT_EQ (library.capability (FF_CAP_MINIMUM_INPUT_FRAMES), inputs);
    EXPECT_EQ (library.capability (FF_CAP_MAXIMUM_INPUT_FRAMES), inputs);
}
