#include "CanvasTestSupport.h"
#include "lookandfeel/Palette.h"

using namespace vantor;
using namespace vantor::test;

namespace
{
    /** The canvas showing the slices of an Arena setup from the fixtures, imported at start as
        the program imports it, with one slice lit and the grid borders shown. The picture is
        kept beside the test program ("canvas-screenshot.png") for a person to look at. */
    class CanvasScreenshot : public CanvasTest
    {
    protected:
        void SetUp() override
        {
            const auto setup = juce::File (VANTOR_TEST_FIXTURES).getChildFile ("arena/setup-arena7.xml");
            const auto preferences = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                         .getChildFile ("Resolume Arena/Preferences/AdvancedOutput.xml");
            ASSERT_TRUE (preferences.getParentDirectory().createDirectory());
            ASSERT_TRUE (setup.copyFileTo (preferences));
            startWithDocument();
        }

        /** The canvas as the window shows it, over the window's background colour. */
        juce::Image screenshot()
        {
            juce::Image image (juce::Image::RGB, zoomport.getWidth(), zoomport.getHeight(), true);
            juce::Graphics g (image);
            g.fillAll (Palette::windowBackgroundColour);
            g.drawImageAt (zoomport.createComponentSnapshot (zoomport.getLocalBounds(), false), 0, 0);
            return image;
        }

        juce::Colour colourAt (const juce::Image& image, juce::Point<float> compositionPoint)
        {
            return image.getPixelAt (juce::roundToInt (at (compositionPoint.x, compositionPoint.y).x),
                                     juce::roundToInt (at (compositionPoint.x, compositionPoint.y).y));
        }
    };

    TEST_F (CanvasScreenshot, ShowsTheImportedSlicesLitDarkAndTheGridBorders)
    {
        ASSERT_GE (preview->getSliceButtons().size(), 3);
        EXPECT_EQ (preview->getBounds(), juce::Rectangle<int> (0, 0, 1280, 720));

        // The fixture's triangle (200, 100 to 300, 200) and its DMX square (0, 600, 20 x 20).
        auto* lit = button (13);
        auto* dark = button (1234567890123456789LL);
        ASSERT_NE (lit, nullptr);
        ASSERT_NE (dark, nullptr);
        model->steps.setActiveStepSliceIds ({ lit->getSlice().uniqueId });
        enterGridEditMode();

        const auto image = screenshot();
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("canvas-screenshot.png");
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }

        // Lit slices are orange with a dark centre dot in grid-edit mode; the others the dark
        // flat blue with an orange dot. Probe beside the dots.
        auto beside = [] (SliceButton* b) { return b->getOutline().getBounds().getCentre() + juce::Point<float> (0, 4); };
        EXPECT_EQ (colourAt (image, beside (lit)), Palette::flatOrangeColour);
        EXPECT_EQ (colourAt (image, beside (dark)), Palette::flatAccentDarkColour);
        const auto dot = colourAt (image, dark->getOutline().getBounds().getCentre());
        EXPECT_GT (dot.getRed(), 200) << "an orange grid dot (drawn at half size on this scale)";
        EXPECT_LT (dot.getBlue(), 60);
        EXPECT_EQ (colourAt (image, { 1200.0f, 700.0f }), Palette::windowBackgroundColour) << "no slice there";
        EXPECT_GE (grid->getXBorders().size(), 2);
    }
}
