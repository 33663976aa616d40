#pragma once

#include "PluginLibrary.h"

/** What a plugin library tells the host about itself. */
struct PluginDescription
{
    const char* id;
    const char* name;
    FFUInt32 type;
    unsigned int apiMinor;
    unsigned int majorVersion, minorVersion;
    const char* description;
    unsigned int inputs;

    /** Adds a failure for every field the library reports otherwise. */
    void expectMatches (const PluginLibrary& library) const;
};
