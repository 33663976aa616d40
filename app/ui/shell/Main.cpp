#include "shell/VantorApplication.h"

START_JUCE_APPLICATION (vantor::VantorApplication)
