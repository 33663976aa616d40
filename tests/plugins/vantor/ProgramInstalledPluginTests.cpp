// The two halves meeting through the exchange files: the Vantor DLL that the Windows program
// installed plays the step the program's user lit, from the files the program wrote. The
// Windows tree's test run hands over the Documents folder the program left behind
// (VANTOR_PROGRAM_HANDOFF); without one there is nothing to play.

#include "keys/DocumentIds.h"
#include "PluginStage.h"
#include "TemporaryHome.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

using namespace vantor;

namespace
{
// The fixture's wall: 6 x 3 panels with the ids 101 to 118 in reading order; the program's user
// lit the first one in step 0 of the first sequence, whose steps run 0 to 15.
constexpr juce::int64 litPanel = 101, darkPanel = 102;
constexpr int stepCount = 16;

juce::ValueTree readTree (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

/** The centre of the slice's input rect, in composition pixels. */
juce::Point<unsigned int> centreOf (const juce::ValueTree& slices, juce::int64 uid)
{
    const auto slice = slices.getChildWithProperty (DocumentIds::uniqueId, uid);
    juce::Path rect;
    rect.restoreFromString (slice.getChildWithName (DocumentIds::inputRect)[DocumentIds::path].toString());
    const auto centre = rect.getBounds().getCentre();
    return { static_cast<unsigned int> (centre.x), static_cast<unsigned int> (centre.y) };
}

TEST (ProgramInstalledPlugin, PlaysTheStepTheProgramsUserLit)
{
    const juce::File handoff (juce::SystemStats::getEnvironmentVariable ("VANTOR_PROGRAM_HANDOFF", {}));
    if (! handoff.getChildFile ("Documents").isDirectory())
        GTEST_SKIP() << "no program run handed over (VANTOR_PROGRAM_HANDOFF)";

    TemporaryHome home (handoff);
    const auto documents = home.getDocuments();
    const auto library = documents.getChildFile ("Resolume Arena/Extra Effects/Vantor/FxVantor.dll");
    ASSERT_TRUE (library.existsAsFile()) << library.getFullPathName();

    const auto project = juce::parseXML (documents.getChildFile ("Vantor/NewVantorDocument.xml"));
    ASSERT_NE (project, nullptr);
    const auto* screens = project->getChildByName (DocumentIds::screens);
    ASSERT_NE (screens, nullptr);
    const auto width = static_cast<unsigned int> (screens->getIntAttribute (DocumentIds::x));
    const auto height = static_cast<unsigned int> (screens->getIntAttribute (DocumentIds::y));
    ASSERT_GT (width * height, 0u);

    const auto slices = readTree (documents.getChildFile ("Vantor/preferences/slices.dat"));
    const auto lit = centreOf (slices, litPanel), dark = centreOf (slices, darkPanel);

    PluginStage stage (library.getFullPathName().toRawUTF8(), PluginStage::Build::effect, width, height);
    // "Step" at the start of step 0, before its "Sustain" ends: the step's slices at full.
    stage.getPlugin().setParameter (2, 0.1f / stepCount);
    const auto shown = stage.renderUntil ([&] (const std::vector<Rgba>& pixels)
    {
        return stage.shows (stage.pixelAt (pixels, lit.x, lit.y), 1.0f) && stage.shows (stage.pixelAt (pixels, dark.x, dark.y), 0.0f);
    }, 5000);
    const auto pixels = stage.renderPixels();
    EXPECT_TRUE (shown) << "panel " << litPanel << " shows " << toString (stage.pixelAt (pixels, lit.x, lit.y))
                        << ", panel " << darkPanel << " shows " << toString (stage.pixelAt (pixels, dark.x, dark.y));
}
} // namespace
