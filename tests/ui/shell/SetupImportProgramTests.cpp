#include "ProgramTest.h"
#include "ScreenRegions.h"

#include "lookandfeel/Palette.h"
#include "setup/OutputSetupWatcher.h"

using namespace vantor;

namespace
{
    // The canvas between the toolbar, the side bar and the sequencer's top (1080 - 50 - 100).
    const juce::Rectangle<int> canvasArea { 120, 50, 1800, 870 };

    // The fixture's first wall panel, the top-left slice on the canvas.
    constexpr juce::int64 firstPanelId = 101;

    class SetupImportTest : public ProgramTest
    {
    protected:
        juce::File setupFile() const
        {
            return show.getDocuments().getChildFile ("Resolume Arena/Presets/Advanced Output/Stage Show.xml");
        }

        /** Saves the setup changed by `change`, dated ahead so the watcher takes it for newer
            whatever the file system's time resolution. */
        void rewriteSetup (const std::function<void (juce::XmlElement& screens)>& change) const
        {
            auto setup = juce::parseXML (setupFile());
            ASSERT_NE (setup, nullptr);
            auto* screens = setup->getChildByName ("ScreenSetup")->getChildByName ("screens");
            ASSERT_NE (screens, nullptr);
            change (*screens);
            ASSERT_TRUE (setupFile().replaceWithText (setup->toString()));
            setupFile().setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (++datedAhead));
        }

        /** Lights the top-left slice in step 0 with a click and waits for "sequences.dat". */
        void lightTheFirstSlice (RunningProgram& program)
        {
            juce::Array<juce::Rectangle<int>> slices;
            ASSERT_TRUE (waitUntil ([&]
            {
                slices = ScreenRegions::find (program.screenshot(), Palette::flatAccentDarkColour, canvasArea, 500);
                return ! slices.isEmpty();
            }, 5000)) << "no slice on the canvas";
            ASSERT_TRUE (program.click (slices[0].getCentre()));
            ASSERT_TRUE (waitUntil ([this] { return litInStepZero() == juce::Array<juce::int64> { firstPanelId }; }));
        }

        juce::Array<juce::int64> litInStepZero() const
        {
            return ShowReading::getStepSliceIds (show.readSequences(), 0, 0);
        }

        int slicesInSlicesFile() const
        {
            const auto data = show.readExchangeFile ("slices.dat");
            return juce::ValueTree::readFromData (data.getData(), data.getSize()).getNumChildren();
        }

        /** The slices of every screen the saved project holds. */
        int slicesInProject() const
        {
            const auto project = show.readProject();
            const auto* screens = project != nullptr ? project->getChildByName ("screens") : nullptr;
            int count = 0;
            for (int i = 0; screens != nullptr && i < screens->getNumChildElements(); ++i)
                count += screens->getChildElement (i)->getNumChildElements();
            return count;
        }

        mutable int datedAhead = 5;
    };

    TEST_F (SetupImportTest, ASetupSavedWithoutScreensLeavesTheShowAsItWas)
    {
        auto program = start();
        lightTheFirstSlice (*program);
        ASSERT_EQ (slicesInSlicesFile(), 22);
        ASSERT_TRUE (waitUntil ([this] { return slicesInProject() == 22; })) << "the deferred save did not come";
        const auto arenasSetup = setupFile().loadFileAsString();

        rewriteSetup ([] (juce::XmlElement& screens) { screens.deleteAllChildElements(); });
        // Long enough for the watcher to see the empty setup and for a save that followed to land.
        juce::Thread::sleep (OutputSetupWatcher::pollIntervalMs * 3);

        EXPECT_EQ (litInStepZero(), juce::Array<juce::int64> { firstPanelId });
        EXPECT_EQ (slicesInSlicesFile(), 22);
        EXPECT_EQ (slicesInProject(), 22);

        // Arena has finished the preset: without its floor, the wall (with the lit slice) stays.
        ASSERT_TRUE (setupFile().replaceWithText (arenasSetup));
        rewriteSetup ([] (juce::XmlElement& screens)
        {
            screens.removeChildElement (screens.getChildByAttribute ("name", "Floor"), true);
        });
        EXPECT_TRUE (waitUntil ([this] { return slicesInSlicesFile() == 18; })) << "the watcher no longer imports";
        EXPECT_EQ (litInStepZero(), juce::Array<juce::int64> { firstPanelId });
        quit (*program);
    }
} // namespace
