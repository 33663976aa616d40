/*
 * Hands the program's start-up to JUCE, which runs VantorApplication.
 */
#include "VantorApplication.h"

START_JUCE_APPLICATION (VantorApplication)
