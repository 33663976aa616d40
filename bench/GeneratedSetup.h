/*
 * Builds the text of a generated output-setup XML file in one memory stream. makeText writes the
 * header, then for each screen a screen opening, that screen's slices and a screen closing, and
 * returns the whole text as a string. writeSlice writes a slice's params, its input rectangle, an
 * output rectangle at twice the scale and, for even indices, a bezier mask whose points
 * writeBezierMask places on a circle. The helpers only append to the stream they are given, so the
 * order of the calls is the order of the elements in the file.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace vantor::GeneratedSetup
{
// The corners are written as top-left, top-right, bottom-right, bottom-left; x=16, y=0, w=h=15
// gives (16,0), (31,0), (31,15), (16,15).
inline void writePoints (juce::MemoryOutputStream& out, const char* indent, float x, float y, float w, float h)
{
    out << indent << "<v x=\"" << x << "\" y=\"" << y << "\"/>\n"
        << indent << "<v x=\"" << (x + w) << "\" y=\"" << y << "\"/>\n"
        << indent << "<v x=\"" << (x + w) << "\" y=\"" << (y + h) << "\"/>\n"
        << indent << "<v x=\"" << x << "\" y=\"" << (y + h) << "\"/>\n";
}

inline void writeBezierMask (juce::MemoryOutputStream& out, float cx, float cy, int maskPoints)
{
    out << "            <SliceMask name=\"Mask\">\n"
           "              <ShapeObject name=\"Shape\">\n"
           "                <Params name=\"ShapeParams\">\n"
           "                  <ParamChoice name=\"Point Mode\" value=\"PM_BEZIER\" storeChoices=\"0\"/>\n"
           "                </Params>\n"
           "                <Shape><Contour closed=\"1\"><points>\n";
    for (int i = 0; i < maskPoints; ++i)
    {
        // The points are spaced at equal angles around a circle of radius 7.5 centred on (cx, cy),
        // so 12 points are 30 degrees apart. A maskPoints of zero never enters the loop and writes
        // an empty points list.
        const auto angle = juce::MathConstants<double>::twoPi * i / maskPoints;
        out << "                  <v x=\"" << juce::String (cx + 7.5 * std::cos (angle), 3)
            << "\" y=\"" << juce::String (cy + 7.5 * std::sin (angle), 3) << "\"/>\n";
    }
    out << "                </points><segments/></Contour></Shape>\n"
           "              </ShapeObject>\n"
           "            </SliceMask>\n";
}

inline void writeSlice (juce::MemoryOutputStream& out, int screen, int index, int maskPoints)
{
    // Slices sit 25 to a row, 16 px apart, and each screen shifts them down 1 px: index 27 on
    // screen 2 gives x = 32 and y = 18.
    const auto x = static_cast<float> ((index % 25) * 16);
    const auto y = static_cast<float> ((index / 25) * 16 + screen);
    // The id is (screen + 1) * 1000003 + index, so screen 0, index 5 gives 1000008. Ids stay
    // distinct while slicesPerScreen is at most 1000003, and int64 keeps many screens from
    // overflowing int.
    out << "          <Slice uniqueId=\"" << (juce::int64 (screen + 1) * 1000003 + index) << "\">\n"
           "            <Params name=\"Common\">\n"
           "              <Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"Slice " << (index + 1) << "\"/>\n"
           "              <Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/>\n"
           "            </Params>\n"
           "            <Params name=\"Output\">\n"
           "              <Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>\n"
           "            </Params>\n"
           "            <InputRect orientation=\"0\">\n";
    writePoints (out, "              ", x, y, 15.0f, 15.0f);
    out << "            </InputRect>\n"
           "            <OutputRect orientation=\"0\">\n";
    // The output rectangle doubles both the place and the size of the input rectangle.
    writePoints (out, "              ", x * 2, y * 2, 30.0f, 30.0f);
    out << "            </OutputRect>\n";
    // Only even indices get a mask, so half of the slices (rounded up) carry one.
    if (index % 2 == 0)
        writeBezierMask (out, x + 7.5f, y + 7.5f, maskPoints);
    out << "          </Slice>\n";
}

inline void writeScreenStart (juce::MemoryOutputStream& out, int screen)
{
    out << "      <Screen name=\"Screen " << (screen + 1) << "\" uniqueId=\"" << (screen + 1) << "\">\n"
           "        <Params name=\"Params\"><Param name=\"Hidden\" value=\"0\"/></Params>\n"
           "        <layers>\n";
}

inline void writeScreenEnd (juce::MemoryOutputStream& out)
{
    out << "        </layers>\n"
           "        <OutputDevice><OutputDeviceVirtual width=\"1920\" height=\"1080\"/></OutputDevice>\n"
           "      </Screen>\n";
}

/** The text of an Arena output setup of `numScreens` screens of `slicesPerScreen` slices each,
    every other slice with a bezier mask of `maskPoints` points: about 700 bytes a slice. With
    `inOneScreen` the same slices (the same ids and places) are all in one screen instead, as LED
    walls and DMX setups are often built. The benchmarks and the large-setup tool share it, so what
    they measure is the same kind of file. */
inline juce::String makeText (int numScreens, int slicesPerScreen, int maskPoints = 12, bool inOneScreen = false)
{
    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<XmlState name=\"Setup\">\n"
           "  <versionInfo name=\"Resolume Arena\" majorVersion=\"7\" minorVersion=\"15\"/>\n"
           "  <ScreenSetup name=\"ScreenSetup\">\n"
           "    <CurrentCompositionTextureSize width=\"1920\" height=\"1080\"/>\n"
           "    <screens>\n";
    for (int screen = 0; screen < numScreens; ++screen)
    {
        // With inOneScreen the screen is opened only at screen 0 and closed only after the last
        // screen. All slices then share one Screen element but keep their per-screen ids and
        // offsets. A numScreens of zero writes an empty screens element.
        if (screen == 0 || ! inOneScreen)
            writeScreenStart (out, screen);
        for (int index = 0; index < slicesPerScreen; ++index)
            writeSlice (out, screen, index, maskPoints);
        if (screen == numScreens - 1 || ! inOneScreen)
            writeScreenEnd (out);
    }
    out << "    </screens>\n"
           "  </ScreenSetup>\n"
           "</XmlState>\n";
    return out.toUTF8();
}
} // namespace vantor::GeneratedSetup
