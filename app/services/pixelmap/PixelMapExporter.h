#pragma once

#include "model/View.h"
#include "pixelmap/PixelMapItem.h"
#include "pixelmap/PixelMapSettings.h"
#include "setup/Screen.h"

#include <unordered_set>
#include <vector>

namespace vantor
{
class UiBehaviour;

/** Exports the test images used to line up projectors and LED processors: the input map (the
    whole composition, every slice at its input position) and one output map per screen (the
    size of the screen's device, every slice at its output position). Only the slices of the
    given view are drawn; a slice has the same colour in every map.

    Its settings come from "pixelmap.ini" in the preferences folder, read once when the exporter
    is built (and written with the defaults when missing); a logo in the "logo" folder beside it
    is drawn into large slices. Maps replace existing files only once they are written
    completely; a map that cannot be written is reported with its file and the system's reason.
    Message thread only. */
class PixelMapExporter
{
public:
    /** Largest map side, and largest map area (256 MiB of pixels), that is ever drawn: sizes come
        from the media server's setup, and an image is held whole in memory. */
    static constexpr int maxSide = 16384;
    static constexpr juce::int64 maxPixels = juce::int64 (8192) * 8192;

    /** Reads "pixelmap.ini", creating it with the defaults when missing. */
    PixelMapExporter();

    /** The folder whose first image becomes the logo. */
    static juce::File getLogoFolder();

    const PixelMapSettings& getSettings() const noexcept { return settings; }
    juce::File getLastFolder() const { return lastFolder; }

    //==============================================================================
    /** "Input Map": asks where to save (proposing the setup file's path with ".png") and writes
        the composition's map there as PNG. A chosen name without the "png" extension gets it;
        when that names another existing file, the user is asked before it is replaced. Without
        screens or a composition of some size there is nothing to map, and the user is told so. */
    void exportInputMap (UiBehaviour& ui, const juce::File& setupFile, const juce::Array<Screen>& screens,
                         juce::Point<int> compositionSize, const View& view);

    /** "Output Map(s)": asks for a folder and writes one map per screen of the view that has an
        output size, named after the screen. Screens whose names read the same once the
        characters a file name cannot hold are replaced get distinct files. */
    void exportOutputMaps (UiBehaviour& ui, const juce::Array<Screen>& screens, const View& view);

    //==============================================================================
    /** The input map, or an invalid image when the size is not allowed. */
    juce::Image renderInputMap (const juce::Array<Screen>& screens, juce::Point<int> size, const View& view) const;

    /** One screen's output map, or an invalid image when its size is not allowed. */
    juce::Image renderOutputMap (const juce::Array<Screen>& screens, const Screen& screen, const View& view) const;

    /** The screen's name with the characters that are not allowed in a file name replaced by
        "_", and ".png". */
    static juce::String fileNameForScreen (const juce::String& screenName);

    /** Whether a map of this size is drawn at all. */
    static bool isSizeAllowed (juce::Point<int> size);

    /** Draws the image's size into its lower right corner. */
    static void drawSizeLabel (juce::Point<int> size, juce::Graphics& g);

private:
    using SliceList = std::vector<const Slice*>;

    static SliceList collectVisibleSlices (const juce::Array<Screen>& screens, const View& view);
    juce::Image loadLogoIfNeeded() const;
    void drawMap (juce::Image& image, const SliceList& slices, const std::unordered_set<juce::int64>* onlySlices,
                  bool output) const;
    void writeInputMap (UiBehaviour& ui, const juce::File& target, const juce::Image& image);
    void writeOutputMaps (UiBehaviour& ui, const juce::File& folder, const juce::Array<Screen>& screens, const View& view);

    PixelMapSettings settings;
    juce::File lastFolder;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PixelMapExporter)
    JUCE_DECLARE_NON_COPYABLE (PixelMapExporter)
};
} // namespace vantor
