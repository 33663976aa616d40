#pragma once

#include "UiBehaviour.h"

/** Answers the model's requests of the interface the way a test says: whether a window is
    active for an achievement toast, and which toasts were shown. */
class RecordingUi : public UiBehaviour
{
public:
    bool showAchievementToast (const juce::String& title, const juce::String& description) override
    {
        juce::ignoreUnused (description);
        if (! windowActive)
            return false;
        toasts.add (title);
        return true;
    }

    bool windowActive = true;
    juce::StringArray toasts;
};
