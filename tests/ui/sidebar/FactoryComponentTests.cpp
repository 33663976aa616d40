/*
 * Tests the sidebar's factory panel against a live model: its layout in 50-pixel rows, slider
 * ranges that track slices and steps, how block and modulo values are shown and stored, and how
 * switch and reset clicks become undoable edits. Each test gets a fresh fixture: a one-row screen
 * of eight slices, the panel registered as an updateable component, a new document, the panel
 * placed at 200 by 460 in a test window, and an empty undo history. Clicks go through InputDriver
 * at points mapped into the window. activeSteps flattens the active sequence into one string, so
 * whole patterns compare at once.
 */
#include <gtest/gtest.h>

#include "PanelTestModel.h"
#include "UiTestHelpers.h"
#include "WindowTestSupport.h"
#include "sidebar/FactoryComponent.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
/** The factory panel showing in a window, registered with a model whose setup is one row of
    eight slices (ids 11 to 18), so the default pattern makes eight steps. */
class FactoryTest : public testing::Test, protected PanelTestModel
{
protected:
    FactoryTest()
    {
        // Set before the document is initialised, so the default pattern is built over these eight
        // slices.
        setScreens ({ makeScreen (1, 8) });
        // The combo box's first notification arrives while the panel is not showing yet.
        pumpPostedMessages();
        // Registered before initialiseDocument, so the panel is among the components the model
        // updates from then on.
        appModel.addUpdateableComponent (&factory);
        appModel.initialiseDocument();
        window.add (factory, { 0, 0, 200, 460 });
        // Cleared last, so an empty undo description in a test means the test itself applied
        // nothing.
        undo().clearUndoHistory();
    }

    juce::Point<float> centreOf (juce::Component& component)
    {
        // Maps the component's centre into the top window's coordinates, the space InputDriver
        // clicks in.
        return window.top.getLocalPoint (&component, component.getLocalBounds().getCentre()).toFloat();
    }

    juce::TextButton& button (const juce::String& text) { return findButton (factory, text); }

    // Steps run from 0 to the last step. Slice ids within a step join with commas and steps join
    // with spaces, so a step holding slices 11 and 12 reads "11,12".
    juce::String activeSteps()
    {
        juce::StringArray steps;
        const auto sequence = appModel.dataManager.getActiveSequence();
        for (int step = 0; step <= appModel.steps.getLastStep(); ++step)
        {
            juce::StringArray ids;
            for (auto id : appModel.steps.getStepSliceIds (sequence, step))
                ids.add (juce::String (id));
            steps.add (ids.joinIntoString (","));
        }
        return steps.joinIntoString (" ");
    }

    TestWindow window { 300, 600 };
    FactoryComponent factory;
    InputDriver mouse { window.top };
};

TEST_F (FactoryTest, LaysOutTheControlsInRowsOfFifty)
{
    // The block row at y 150 splits into the value label at x 80 to 128 and the slider at x 130 to
    // 200. Reset Grid sits apart at y 410.
    EXPECT_EQ (factory.getGrainBox().getBounds(), juce::Rectangle<int> (0, 0, 200, 50));
    EXPECT_EQ (button ("Flip Y").getBounds(), juce::Rectangle<int> (0, 100, 200, 50));
    EXPECT_EQ (factory.getBlockSlider().getBounds(), juce::Rectangle<int> (130, 150, 70, 50));
    EXPECT_EQ (factory.getBlockValueLabel().getBounds(), juce::Rectangle<int> (80, 150, 48, 50));
    EXPECT_EQ (factory.getModuloSlider().getBounds(), juce::Rectangle<int> (130, 200, 70, 50));
    EXPECT_EQ (button ("Shuffle").getBounds(), juce::Rectangle<int> (0, 350, 200, 50));
    EXPECT_EQ (button ("Reset Grid").getBounds(), juce::Rectangle<int> (0, 410, 200, 50));
    // Random is the fifth item: index 4, id 5.
    EXPECT_EQ (factory.getGrainBox().getItemText (4), "Random");
    EXPECT_EQ (factory.getGrainBox().getItemId (4), 5);
    EXPECT_EQ (undo().getUndoDescription(), "") << "the first notification of the combo box applied nothing";
}

TEST_F (FactoryTest, SliderRangesFollowTheSlicesAndTheSteps)
{
    // With eight slices the block slider reaches 8 and the modulo slider 7.
    EXPECT_EQ (factory.getBlockSlider().getMaximum(), 8.0);
    EXPECT_EQ (factory.getModuloSlider().getMaximum(), 7.0);
    EXPECT_EQ (factory.getModuloValueLabel().getText(), "OFF");
    EXPECT_EQ (factory.getBlockValueLabel().getText(), "1");

    // Hiding every item of the active view and resetting the grid pins both sliders at 1 to 1, and
    // the modulo label still reads OFF.
    appModel.views.setVisibleItems (appModel.views.getActiveView().id, {}, {});
    appModel.grid.resetGrid();
    EXPECT_EQ (factory.getBlockSlider().getMinimum(), 1.0);
    EXPECT_EQ (factory.getBlockSlider().getMaximum(), 1.0);
    EXPECT_EQ (factory.getModuloSlider().getMaximum(), 1.0);
    EXPECT_EQ (factory.getModuloValueLabel().getText(), "OFF");
}

TEST_F (FactoryTest, AStoredBlockAboveTheSlicesIsShownClampedAndKept)
{
    PatternSettings pattern;
    pattern.block = 12;
    appModel.grid.setPattern (pattern);
    // Called by hand so the panel rereads the stored pattern. The slider is clamped to its maximum
    // of 8 while the pattern keeps 12.
    factory.sequencesChanged();

    EXPECT_EQ (factory.getBlockSlider().getValue(), 8.0);
    EXPECT_EQ (appModel.grid.getPattern().block, 12);
}

TEST_F (FactoryTest, ModuloBackToOneShowsOffAndAppliesRepeatOne)
{
    // Repeat 2 over slices 11 to 18 gives two steps: every other slice from 11, then every other
    // slice from 12.
    factory.getModuloSlider().setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (appModel.grid.getPattern().repeat, 2);
    EXPECT_EQ (activeSteps(), "11,13,15,17 12,14,16,18");
    EXPECT_EQ (factory.getModuloValueLabel().getText(), "2");

    // Returning to 1 is itself an edit, so the undo history still names Apply Factory.
    factory.getModuloSlider().setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (factory.getModuloValueLabel().getText(), "OFF");
    EXPECT_EQ (appModel.grid.getPattern().repeat, 1);
    EXPECT_EQ (undo().getUndoDescription(), "Apply Factory");
}

TEST_F (FactoryTest, EachSwitchClickIsOneApplyFactoryThatUndoRestores)
{
    const auto before = activeSteps();
    // One click is one undoable edit. Flip X reverses the eight single-slice steps.
    mouse.click (centreOf (button ("Flip X")));

    EXPECT_EQ (undo().getUndoDescription(), "Apply Factory");
    EXPECT_EQ (activeSteps(), "18 17 16 15 14 13 12 11");

    // Undo must restore exactly the step text recorded before the click.
    appModel.undo();
    EXPECT_EQ (activeSteps(), before);
    EXPECT_FALSE (button ("Flip X").getToggleState()) << "the switch follows at the next sequencesChanged";
}

TEST_F (FactoryTest, ResetGridIsItsOwnEditAndKeepsThePattern)
{
    mouse.click (centreOf (button ("Flip X")));
    // Removing the border at index 1 merges the cells of slices 11 and 12. After the flip they
    // share the last step, so the grid now has seven steps.
    auto borders = appModel.grid.getGrid();
    borders.x.remove (1);
    appModel.grid.deleteBorder (borders.x, borders.y);
    EXPECT_EQ (activeSteps(), "18 17 16 15 14 13 11,12");

    // Reset Grid brings back the eight single steps as its own undo entry. It keeps flipX and
    // leaves the document unsaved.
    mouse.click (centreOf (button ("Reset Grid")));

    EXPECT_EQ (undo().getUndoDescription(), "Reset Grid");
    EXPECT_TRUE (appModel.grid.getPattern().flipX);
    EXPECT_EQ (activeSteps(), "18 17 16 15 14 13 12 11");
    EXPECT_FALSE (appModel.dataManager.isSaved());
}

TEST_F (FactoryTest, AHiddenPanelOnlyRefreshesItsLabels)
{
    // Hidden, the panel still refreshes the value label, but it records no undo entry and the
    // stored block stays 1.
    factory.setVisible (false);
    factory.getBlockSlider().setValue (3.0, juce::sendNotificationSync);

    EXPECT_EQ (factory.getBlockValueLabel().getText(), "3");
    EXPECT_EQ (undo().getUndoDescription(), "");
    EXPECT_EQ (appModel.grid.getPattern().block, 1);
}

// The labels' widths were made for the Windows face; the stand-in face elsewhere is wider.
TEST_F (FactoryTest, LabelsShowTheirWholeText)
{
    // The widest value a sequence's steps allow.
    factory.getModuloValueLabel().setText ("1023", juce::dontSendNotification);
    EXPECT_TRUE (drawsWholeText (factory.getModuloValueLabel(), "1023"));
    EXPECT_TRUE (drawsWholeText (factory.getBlockValueLabel(), "1"));

    for (auto* text : { "Block", "Modulo" })
    {
        // Each label is found by its text among all labels in the panel. If one is missing, the
        // assertion stops the test and names that text.
        auto labels = findAll<juce::Label> (factory);
        const auto found = std::find_if (labels.begin(), labels.end(), [text] (auto* label) { return label->getText() == text; });
        ASSERT_NE (found, labels.end()) << text;
        EXPECT_TRUE (drawsWholeText (**found, text));
    }
}

TEST_F (FactoryTest, TheBlockAndModuloSteppersLookAlike)
{
    for (auto* slider : { &factory.getBlockSlider(), &factory.getModuloSlider() })
    {
        // Both sliders get the same range and value, so any pixel difference comes from their look
        // rather than their numbers.
        slider->setRange (1.0, 8.0, 1.0);
        slider->setValue (3.0, juce::dontSendNotification);
    }

    const auto block = factory.getBlockSlider().createComponentSnapshot (factory.getBlockSlider().getLocalBounds());
    const auto modulo = factory.getModuloSlider().createComponentSnapshot (factory.getModuloSlider().getLocalBounds());

    ASSERT_EQ (block.getBounds(), modulo.getBounds());
    // Counts differing pixels across the equal-sized snapshots; zero means the two sliders draw
    // identically.
    int differing = 0;
    for (int y = 0; y < block.getHeight(); ++y)
        for (int x = 0; x < block.getWidth(); ++x)
            differing += block.getPixelAt (x, y) != modulo.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    // Equal counts of labels inside the two sliders show that neither carries an extra text box.
    EXPECT_EQ (findAll<juce::Label> (factory.getBlockSlider()).size(), findAll<juce::Label> (factory.getModuloSlider()).size())
        << "a text box of its own beside the value label";
}
} // namespace
