/*
 * Keeps the achievement records of this run. The constructor restores the records from the
 * achievements file, notes the clock's start time and reads the show switch. getAchievement then
 * hands out the stored record for a built-in's id, adding a copy the first time that id is asked
 * for. While the feature is switched off, every call returns the one inert member instead, so no
 * stored record is counted.
 */
#include "achievements/AchievementManager.h"
#include "keys/DocumentIds.h"

#include "store/FileLess.h"
#include "io/XmlFileReader.h"

namespace vantor
{
AchievementManager::AchievementManager (UiBehaviour& uiToAsk, Clock clockToUse)
    : ui (uiToAsk), clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::currentTimeMillis(); }))
{
    loadRecords();
    startTimeMs = clock();
    enabled = readShowSwitch();
}

Achievement& AchievementManager::getAchievement (const Achievement& builtIn)
{
    if (! enabled)
        return inert;

    for (auto* record : records)
        if (record->id == builtIn.id)
            return *record;

    auto* record = records.add (std::make_unique<Achievement> (builtIn));
    // A fresh copy starts untriggered at zero, whatever the built-in held.
    record->triggered = false;
    record->count = 0;
    record->ui = &ui;
    return *record;
}

void AchievementManager::loadRecords()
{
    auto root = XmlFileReader::parseFile (getAchievementsFile());
    if (root == nullptr)
        return;

    for (auto* element : root->getChildIterator())
    {
        auto record = Achievement::createBuiltIn (element->getIntAttribute (DocumentIds::id));
        // Ids that no built-in achievement has are skipped.
        if (record == nullptr)
            continue;

        record->triggered = element->getBoolAttribute (DocumentIds::triggered);
        // Per-session achievements start again from zero each run; only the triggered flag carries
        // over.
        record->count = record->perSession ? 0 : element->getIntAttribute (DocumentIds::count);
        record->ui = &ui;
        records.add (std::move (record));
    }
}

bool AchievementManager::readShowSwitch()
{
    auto root = FileLess::readPreferences();
    if (root == nullptr)
        return true;

    if (auto* element = root->getChildByName (DocumentIds::achievements))
        return element->getBoolAttribute (DocumentIds::show);
    return true;
}
} // namespace vantor
