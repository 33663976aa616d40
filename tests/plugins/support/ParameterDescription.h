#pragma once

#include "PluginLibrary.h"

#include <string>
#include <vector>

/** One parameter as the host sees it. */
struct ParameterDescription
{
    const char* name;
    FFUInt32 type;
    float defaultValue;
    float minimum = 0.0f, maximum = 1.0f;
    std::vector<std::string> elements = {};

    /** Adds a failure for every field the library reports otherwise for parameter `index`. */
    void expectMatches (const PluginLibrary& library, unsigned int index) const;

    /** The library's parameters are these, in this order. */
    static void expectAll (const PluginLibrary& library, const std::vector<ParameterDescription>& parameters);
};
