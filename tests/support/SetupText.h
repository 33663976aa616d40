#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor::test
{
/** The text of one enabled slice of an output setup with a rectangular input area. */
inline juce::String makeSliceText (juce::int64 id, const juce::String& name, juce::Rectangle<int> box)
{
    juce::String vertices;
    for (auto p : { box.getTopLeft(), box.getTopRight(), box.getBottomRight(), box.getBottomLeft() })
        vertices << "<v x=\"" << p.x << "\" y=\"" << p.y << "\"/>";

    return "<Slice uniqueId=\"" + juce::String (id) + "\"><Params name=\"Common\">"
           "<Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"" + name + "\"/>"
           "<Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/></Params>"
           "<InputRect orientation=\"0\">" + vertices + "</InputRect></Slice>";
}

/** The text of one screen of an output setup, holding these slices (makeSliceText). */
inline juce::String makeScreenText (const juce::String& screenName, juce::int64 screenId, const juce::String& slices)
{
    return "<Screen name=\"" + screenName + "\" uniqueId=\"" + juce::String (screenId) + "\"><layers>" + slices
           + "</layers></Screen>";
}

/** The text of an output setup of these screens (makeScreenText) in a composition of this size. */
inline juce::String makeSetupText (juce::Point<int> composition, const juce::String& screens)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><XmlState name=\"Stage Show\">"
           "<versionInfo name=\"Resolume Arena\" majorVersion=\"7\" minorVersion=\"15\" microVersion=\"0\"/>"
           "<ScreenSetup name=\"ScreenSetup\"><Params name=\"ScreenSetupParams\"/>"
           "<CurrentCompositionTextureSize width=\"" + juce::String (composition.x) + "\" height=\""
           + juce::String (composition.y) + "\"/><screens>" + screens + "</screens></ScreenSetup></XmlState>";
}

/** The text of an output setup of one screen holding these slices (makeSliceText) in a
    composition of this size. */
inline juce::String makeOneScreenSetupText (juce::Point<int> composition, const juce::String& screenName,
                                            juce::int64 screenId, const juce::String& slices)
{
    return makeSetupText (composition, makeScreenText (screenName, screenId, slices));
}
} // namespace vantor::test
