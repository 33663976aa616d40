#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{
/** Every key of the show document, the exchange files and the program's own XML files, declared
    once. The program, the plugins' reader and the tests all name keys through this table, so a
    key can never be spelled two ways. Arena's own setup keys stay with the setup reader. */
namespace DocumentIds
{
#define VANTOR_DECLARE_ID(name) inline const juce::Identifier name { #name };

// The document root's children and the active position
VANTOR_DECLARE_ID (screens)
VANTOR_DECLARE_ID (sequences)
VANTOR_DECLARE_ID (views)
VANTOR_DECLARE_ID (appState)
VANTOR_DECLARE_ID (data)
VANTOR_DECLARE_ID (activeSequence)
VANTOR_DECLARE_ID (activeStep)
VANTOR_DECLARE_ID (version)

// Shared properties
VANTOR_DECLARE_ID (id)
VANTOR_DECLARE_ID (name)
VANTOR_DECLARE_ID (uniqueId)
VANTOR_DECLARE_ID (enabled)
VANTOR_DECLARE_ID (index)

// Screens and slices
VANTOR_DECLARE_ID (screen)
VANTOR_DECLARE_ID (slice)
VANTOR_DECLARE_ID (slices)
VANTOR_DECLARE_ID (outputRes)
VANTOR_DECLARE_ID (inputRect)
VANTOR_DECLARE_ID (inputMask)
VANTOR_DECLARE_ID (output)
VANTOR_DECLARE_ID (path)
VANTOR_DECLARE_ID (orientation)
VANTOR_DECLARE_ID (assFile)
VANTOR_DECLARE_ID (x)
VANTOR_DECLARE_ID (y)

// Sequences and steps
VANTOR_DECLARE_ID (sequence)
VANTOR_DECLARE_ID (uid)
VANTOR_DECLARE_ID (steps)
VANTOR_DECLARE_ID (step)
VANTOR_DECLARE_ID (last)

// Views
VANTOR_DECLARE_ID (view)
VANTOR_DECLARE_ID (item)
VANTOR_DECLARE_ID (active)
VANTOR_DECLARE_ID (visible)
VANTOR_DECLARE_ID (folded)

// Pattern settings and grid borders
VANTOR_DECLARE_ID (grid)
VANTOR_DECLARE_ID (Pattern)
VANTOR_DECLARE_ID (Parameter)
VANTOR_DECLARE_ID (Border)
VANTOR_DECLARE_ID (type)
VANTOR_DECLARE_ID (value)
VANTOR_DECLARE_ID (axis)

// "preferences.xml"
VANTOR_DECLARE_ID (preferences)
VANTOR_DECLARE_ID (lastusedfile)
VANTOR_DECLARE_ID (fullpathname)
VANTOR_DECLARE_ID (app)
VANTOR_DECLARE_ID (plugins)
VANTOR_DECLARE_ID (skip)
VANTOR_DECLARE_ID (heldexchangefiles)

// "achievements.xml" and the achievements switch of the preferences
VANTOR_DECLARE_ID (achievements)
VANTOR_DECLARE_ID (achievement)
VANTOR_DECLARE_ID (count)
VANTOR_DECLARE_ID (triggered)
VANTOR_DECLARE_ID (title)
VANTOR_DECLARE_ID (show)

#undef VANTOR_DECLARE_ID
} // namespace DocumentIds
} // namespace vantor
