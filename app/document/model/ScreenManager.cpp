/*
 * Turns the document's "screens" node into a shared list of Screen objects and keeps that list
 * until the node changes. Every read first calls watch, which moves the listener to the current
 * node. A new node, or any listener callback, clears cacheValid and raises revision, and the next
 * read parses again. Replaced lists go to the data manager's release object. Reads of the screens,
 * reads of the composition size and slice clicks also count achievements.
 */
#include "model/ScreenManager.h"

#include "achievements/AchievementManager.h"
#include "model/DataManager.h"
#include "keys/DocumentIds.h"

#include <utility>

namespace vantor
{
ScreenManager::ScreenManager (DataManager* data, const PanelList* registeredPanels, AchievementManager* achievementManager)
    : dataManager (data), panels (registeredPanels), achievements (achievementManager)
{
}

ScreenManager::~ScreenManager()
{
    cachedNode.removeListener (this);
}

void ScreenManager::watch (const juce::ValueTree& node)
{
    // Without this check every read would invalidate the cache of an unchanged node and parse it
    // again.
    if (node == cachedNode)
        return;

    cachedNode.removeListener (this);
    cachedNode = node;
    cachedNode.addListener (this);
    invalidate();
}

void ScreenManager::invalidate()
{
    cacheValid = false;
    ++revision;
}

juce::uint64 ScreenManager::getRevision()
{
    watch (dataManager->getOrCreateChild (DocumentIds::screens));
    return revision;
}

std::shared_ptr<const ScreenManager::ScreenList> ScreenManager::adoptScreens (ScreenList storedScreens)
{
    // Watching first means a node switch invalidates before the adopted list is stored, not after
    // it.
    watch (dataManager->getOrCreateChild (DocumentIds::screens));
    replaceCache (std::make_shared<const ScreenList> (std::move (storedScreens)));
    return cachedScreens;
}

void ScreenManager::refreshCache()
{
    auto node = dataManager->getOrCreateChild (DocumentIds::screens);
    watch (node);

    if (cacheValid && cachedScreens != nullptr)
        return;

    auto screens = std::make_shared<ScreenList>();
    screens->ensureStorageAllocated (node.getNumChildren());
    for (const auto& screen : node)
        screens->add (Screen::fromValueTree (screen));

    replaceCache (std::move (screens));
}

void ScreenManager::replaceCache (std::shared_ptr<const ScreenList> screens)
{
    // The previous list goes to the release object as the new one takes its place; on the first
    // fill that previous list is null.
    dataManager->getBackgroundRelease().release (std::exchange (cachedScreens, std::move (screens)));
    cacheValid = true;
}

std::shared_ptr<const ScreenManager::ScreenList> ScreenManager::getSharedScreens()
{
    refreshCache();

    // Recounted on every shared read, even one served from the cache, so getSliceCount reflects
    // the last call to getScreens or getSharedScreens.
    sliceCount = 0;
    for (const auto& screen : *cachedScreens)
        sliceCount += screen.slices.size();

    countSetupAchievements (*cachedScreens);
    return cachedScreens;
}

ScreenManager::ScreenList ScreenManager::getScreens()
{
    return *getSharedScreens();
}

void ScreenManager::countSetupAchievements (const ScreenList& screens)
{
    // Thresholds: 20 or more screens, 2000 or more slices, or exactly one screen holding one
    // slice.
    if (screens.size() > 19)
        countAchievementEvent (achievements, Achievement::screenJunkie);
    if (sliceCount > 1999)
        countAchievementEvent (achievements, Achievement::sliceJunkie);
    if (screens.size() == 1 && screens.getReference (0).slices.size() == 1)
        countAchievementEvent (achievements, Achievement::minimalist);
}

juce::Point<int> ScreenManager::getCompositionSize()
{
    auto node = dataManager->getOrCreateChild (DocumentIds::screens);
    const juce::Point<int> size { node.getProperty (DocumentIds::x, 0), node.getProperty (DocumentIds::y, 0) };
    if (size.x > 8191 && size.y > 4095)
        countAchievementEvent (achievements, Achievement::notTheSizeOfTheBoat);
    return size;
}

juce::File ScreenManager::getOutputSetupFile()
{
    // The path comes from the project file: anything but an absolute path names no file.
    const auto path = dataManager->getOrCreateChild (DocumentIds::screens)[DocumentIds::assFile].toString();
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

void ScreenManager::sliceClicked (const Slice& slice)
{
    // Clicking the same slice twice in a row counts; clicking another slice resets that
    // achievement's count.
    if (slice.uniqueId == lastClickedSliceId)
        countAchievementEvent (achievements, Achievement::maybeYesMaybeNo);
    else if (achievements != nullptr)
        achievements->getAchievement (Achievement::maybeYesMaybeNo).count = 0;

    const auto bounds = slice.getOutlineBounds();
    if (bounds.getWidth() < 2.0f && bounds.getHeight() < 2.0f)
        countAchievementEvent (achievements, Achievement::pixelHunter);

    lastClickedSliceId = slice.uniqueId;

    auto sequence = dataManager->getSequence (dataManager->getActiveSequence());
    // Counts when the active step holds as many children as the slice count from the last read of
    // the screens.
    if (DataManager::getStep (sequence, dataManager->getActiveStep()).getNumChildren() == sliceCount)
        countAchievementEvent (achievements, Achievement::inYourFace);

    countAchievementEvent (achievements, Achievement::puttingInTheWork);
}
} // namespace vantor
