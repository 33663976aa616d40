#pragma once

#include "model/PanelList.h"
#include "setup/Screen.h"

#include <memory>

namespace vantor
{
class AchievementManager;
class DataManager;

/** Read access to the imported output setup: the screens with their slices, the composition
    size and the setup file. It never writes the document. It also keeps the bookkeeping of
    clicks on slices that some achievements need.

    The screens are converted from the document once and kept until the document's "screens"
    change, so repeated reads (every view and grid operation makes one) cost no parsing. Message
    thread only. */
class ScreenManager : private juce::ValueTree::Listener
{
public:
    using ScreenList = juce::Array<Screen>;

    ScreenManager (DataManager* dataManager, const PanelList* panels, AchievementManager* achievements);
    ~ScreenManager() override;

    /** Every screen of the document's "screens" (created empty when missing), in document order,
        with all their slices; counts the achievements that depend on the setup's size. */
    ScreenList getScreens();

    /** The same screens without copying them: a snapshot that stays valid, and unchanged, after
        the document changes. */
    std::shared_ptr<const ScreenList> getSharedScreens();

    /** ("x", "y") of "screens"; counts "It's not the size of the boat..." for huge inputs. */
    juce::Point<int> getCompositionSize();

    /** The setup file named by "screens" "assFile". */
    juce::File getOutputSetupFile();

    /** Achievement bookkeeping of one click on a slice of the canvas. */
    void sliceClicked (const Slice& slice);

    /** Takes the screens as the document's "screens" now reads: what Screen::toValueTree gave
        as their stored form for the trees just put there. It spares the parse of the text just
        written; the next change of "screens" drops it like any cached read. Returns the list as
        getSharedScreens hands it out until then. */
    std::shared_ptr<const ScreenList> adoptScreens (ScreenList storedScreens);

    /** A number that changes whenever the document's "screens" may have changed: any change
        inside the node, or another node (a new or loaded document). Counts no achievement. */
    juce::uint64 getRevision();

    /** The number of slices over all screens as counted by the last read of the screens. */
    int getSliceCount() const noexcept { return sliceCount; }

private:
    void refreshCache();
    /** The old list is freed off the message thread unless a reader still holds it. */
    void replaceCache (std::shared_ptr<const ScreenList> screens);
    void watch (const juce::ValueTree& node);
    void countSetupAchievements (const ScreenList& screens);

    void invalidate();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { invalidate(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { invalidate(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { invalidate(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { invalidate(); }
    void valueTreeRedirected (juce::ValueTree&) override { invalidate(); }

    juce::int64 lastClickedSliceId = 0;
    int sliceCount = 0;
    DataManager* dataManager;
    [[maybe_unused]] const PanelList* panels;
    AchievementManager* achievements;

    juce::ValueTree cachedNode;
    std::shared_ptr<const ScreenList> cachedScreens;
    bool cacheValid = false;
    juce::uint64 revision = 0;

    JUCE_DECLARE_NON_COPYABLE (ScreenManager)
};
} // namespace vantor
