#pragma once

#include "achievements/Achievement.h"

#include <functional>

namespace vantor
{
class UiBehaviour;

/** The live achievement records of this run. Model operations and panels count a qualifying
    event as getAchievement (a built-in record) followed by Achievement::progress on the result.

    The records are restored from "achievements.xml" at construction; the switch "show" of the
    "achievements" element in "preferences.xml" turns the whole feature off, in which case every
    caller gets an inert record. Message thread only. */
class AchievementManager
{
public:
    /** Milliseconds of a steady clock. */
    using Clock = std::function<juce::int64()>;

    /** Loads the file and the switch. Unlocking asks `ui` whether the toast can be shown. The
        running time is measured with `clock`, the wall clock unless one is given. */
    explicit AchievementManager (UiBehaviour& ui, Clock clock = {});

    /** The live record with the built-in's id, added as a fresh copy on its first use; an inert
        record while the feature is switched off. */
    Achievement& getAchievement (const Achievement& builtIn);

    bool isEnabled() const noexcept { return enabled; }

    /** The clock's milliseconds when the manager was constructed. */
    juce::int64 getStartTimeMs() const noexcept { return startTimeMs; }

    /** Milliseconds since the manager was constructed: how long the program has been running. */
    juce::int64 getRunningTimeMs() const { return clock() - startTimeMs; }

private:
    void loadRecords();
    static bool readShowSwitch();

    UiBehaviour& ui;
    Clock clock;
    juce::int64 startTimeMs = 0;
    juce::OwnedArray<Achievement> records;
    bool enabled = true;
    Achievement inert { {}, {}, 0, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AchievementManager)
};

/** One qualifying event of the built-in achievement, when there is a manager to count it. */
inline void countAchievementEvent (AchievementManager* manager, const Achievement& builtIn)
{
    if (manager != nullptr)
        manager->getAchievement (builtIn).progress();
}
} // namespace vantor
