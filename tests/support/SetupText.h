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
/** A screen of slices in a grid, as makeTallSetupText lays it out: slices named after the
    screen and numbered from 1, with ids from firstSliceId in reading order. */
struct GridScreen
{
    const char* name;
    juce::int64 id;
    int firstSliceId, columns, rows, top;

    int numSlices() const { return columns * rows; }
};

/** The screens of a tall setup as users build them: "Upper" with 12 slices in four rows above
    "Lower" with 15 in five, in a composition of 4000 x 8800. */
inline const GridScreen tallScreens[] = { { "Upper", 7001, 101, 3, 4, 0 }, { "Lower", 7002, 201, 3, 5, 4400 } };

inline int countTallSetupSlices()
{
    int count = 0;
    for (const auto& screen : tallScreens)
        count += screen.numSlices();
    return count;
}

/** The text of the tall setup (tallScreens). */
inline juce::String makeTallSetupText()
{
    constexpr int cellW = 1300, cellH = 880;
    juce::String screens;
    for (const auto& screen : tallScreens)
    {
        juce::String slices;
        for (int i = 0; i < screen.numSlices(); ++i)
        {
            const juce::Rectangle<int> cell ((i % screen.columns) * cellW, screen.top + (i / screen.columns) * cellH, cellW, cellH);
            slices << makeSliceText (screen.firstSliceId + i, juce::String (screen.name) + " " + juce::String (i + 1), cell.reduced (40));
        }
        screens << makeScreenText (screen.name, screen.id, slices);
    }
    return makeSetupText ({ 4000, 8800 }, screens);
}
} // namespace vantor::test
