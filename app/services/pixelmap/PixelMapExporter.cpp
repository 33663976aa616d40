/*
 * Renders input and output pixel maps as ARGB images and saves them as PNG. The export entry
 * points check sizes, then ask the user through UiBehaviour for a file or folder. Rendering and
 * writing happen in the chooser's callback, guarded by a weak reference in case the exporter is
 * gone by then. Both maps go through collectVisibleSlices and drawMap, which colour each slice by
 * its place in the view's slice list. lastFolder remembers where the user last saved and seeds the
 * next chooser.
 */
#include "pixelmap/PixelMapExporter.h"

#include "io/AtomicFileWriter.h"
#include "pixelmap/LogoImageReader.h"
#include "text/Fonts.h"
#include "model/UiBehaviour.h"

#include <unordered_set>

namespace vantor
{
namespace
{
    const juce::String chooserTitle { "Export Pixelmap as..." };

    using IdSet = std::unordered_set<juce::int64>;

    // Hash sets serve the view's membership tests; duplicate ids collapse into one entry.
    IdSet toSet (const juce::Array<juce::int64>& ids)
    {
        return IdSet (ids.begin(), ids.end());
    }

    juce::String describeSize (juce::Point<int> size)
    {
        return juce::String (size.x) + " x " + juce::String (size.y);
    }

    juce::Result writePng (const juce::File& target, const juce::Image& image)
    {
        // The PNG is encoded inside AtomicFileWriter::replace's callback, whose bool result is
        // handed back to it. The Result that replace returns is what callers report through
        // describeFailure.
        return AtomicFileWriter::replace (target, [&image] (juce::OutputStream& out)
        {
            juce::PNGImageFormat png;
            return png.writeImageToStream (image, out);
        });
    }

    /** Which file could not be written and why, as the program tells a failed save. */
    juce::String describeFailure (const juce::File& target, const juce::Result& failure)
    {
        return "I couldn't save " + target.getFullPathName() + ": " + failure.getErrorMessage() + ".";
    }

    juce::String tooLargeMessage (juce::Point<int> size)
    {
        // With maxPixels at 8192 x 8192, the area reads as 67108864 / 1048576 = 64 megapixels.
        return describeSize (size) + " pixels is larger than a pixel map can be (at most "
             + juce::String (PixelMapExporter::maxSide) + " pixels a side and "
             + juce::String (PixelMapExporter::maxPixels / (1024 * 1024)) + " megapixels).";
    }

    /** The name, or the name with " (2)", " (3)", ... before its extension, whichever the export
        has not used yet (compared ignoring case, as the desktop's file systems do). */
    juce::String unusedName (const juce::String& name, juce::StringArray& used)
    {
        auto candidate = name;
        // For example, "Main.png" with "main.png" already used becomes "Main (2).png", and "Main
        // (3).png" if that is taken too. The result is added to used, so one array must serve a
        // whole export for the names to stay distinct.
        for (int number = 2; used.contains (candidate, true); ++number)
            candidate = name.upToLastOccurrenceOf (".", false, false) + " (" + juce::String (number) + ")"
                      + name.fromLastOccurrenceOf (".", true, false);
        used.add (candidate);
        return candidate;
    }
}

// Settings are read only here, so edits to pixelmap.ini take effect with the next exporter built.
PixelMapExporter::PixelMapExporter()
    : settings (PixelMapSettings::read (PixelMapSettings::getFile()))
{
}

juce::File PixelMapExporter::getLogoFolder()
{
    return juce::File (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName() + "/Vantor/logo");
}

bool PixelMapExporter::isSizeAllowed (juce::Point<int> size)
{
    // Both sides are checked before the area, which is computed in 64 bits. For example, 16384 x
    // 4096 is exactly maxPixels and passes, while 16384 x 8192 fails on area alone.
    return size.x >= 1 && size.y >= 1 && size.x <= maxSide && size.y <= maxSide
        && juce::int64 (size.x) * size.y <= maxPixels;
}

juce::String PixelMapExporter::fileNameForScreen (const juce::String& screenName)
{
    auto name = screenName;
    // Each listed character becomes "_", so "Left/Right: A" gives "Left_Right_ A.png".
    for (auto character : juce::String ("\"#@,;:<>*^|?\\/"))
        name = name.replaceCharacter (character, '_');
    return name + ".png";
}

void PixelMapExporter::drawSizeLabel (juce::Point<int> size, juce::Graphics& g)
{
    const auto text = describeSize (size);
    const auto font = Fonts::get (Fonts::impact, 45.0f, juce::Font::bold);
    // Placement follows the clip's bounds, not `size`, which only supplies the text. The box is
    // capped at the clip's width and height and sits 10 pixels in from its lower right corner.
    const auto clip = g.getClipBounds();
    const int width = juce::jmin (clip.getWidth(), (int) std::ceil (font.getStringWidthFloat (text)) + 16);
    const int height = juce::jmin (clip.getHeight(), 60);
    const juce::Rectangle<int> box (clip.getRight() - 10 - width, clip.getBottom() - 10 - height, width, height);

    g.setColour (juce::Colours::black);
    g.fillRect (box);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, true);
}

//==============================================================================
PixelMapExporter::SliceList PixelMapExporter::collectVisibleSlices (const juce::Array<Screen>& screens,
                                                                                     const View& view)
{
    // The returned pointers point into the slice arrays of `screens`, in screen order and then
    // slice order. They stay valid only while those arrays are unchanged.
    const auto viewScreens = toSet (view.screens);
    const auto viewSlices = toSet (view.slices);
    SliceList visible;

    for (const auto& screen : screens)
        if (viewScreens.count (screen.uniqueId) != 0)
            for (const auto& slice : screen.slices)
                if (viewSlices.count (slice.uniqueId) != 0)
                    visible.push_back (&slice);

    return visible;
}

juce::Image PixelMapExporter::loadLogoIfNeeded() const
{
    return LogoImageReader::loadFirstImage (getLogoFolder());
}

void PixelMapExporter::drawMap (juce::Image& image, const SliceList& slices, const IdSet* onlySlices,
                                bool output) const
{
    juce::Graphics g (image);
    // The logo folder is read for each map drawn, so an export of several output maps reads it
    // once per screen.
    const auto logo = loadLogoIfNeeded();
    const auto count = (float) slices.size();

    // From the last slice to the first, so the first lies on top.
    for (auto i = (int) slices.size() - 1; i >= 0; --i)
    {
        const auto& slice = *slices[(size_t) i];
        if (onlySlices != nullptr && onlySlices->count (slice.uniqueId) == 0)
            continue;

        const auto item = output ? PixelMapItem::forOutput (slice) : PixelMapItem::forInput (slice);
        // The hue is the slice's index among all visible slices, not among the drawn ones, so a
        // slice drawn into an output map keeps its input-map colour.
        item.draw (g, (float) i / count, { settings.width, settings.height }, settings.logoMin, settings.logoMax, logo);
    }

    drawSizeLabel ({ image.getWidth(), image.getHeight() }, g);
}

juce::Image PixelMapExporter::renderInputMap (const juce::Array<Screen>& screens, juce::Point<int> size, const View& view) const
{
    if (! isSizeAllowed (size))
        return {};

    juce::Image image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
    // No filter is passed, so the input map draws every visible slice at its input outline.
    drawMap (image, collectVisibleSlices (screens, view), nullptr, false);
    return image;
}

juce::Image PixelMapExporter::renderOutputMap (const juce::Array<Screen>& screens, const Screen& screen, const View& view) const
{
    const juce::Point<int> size (screen.outputWidth, screen.outputHeight);
    if (! isSizeAllowed (size))
        return {};

    // Drawing is limited to this screen's slices. The full visible list is still passed so that
    // hues match the input map.
    IdSet ownSlices;
    for (const auto& slice : screen.slices)
        ownSlices.insert (slice.uniqueId);

    juce::Image image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
    drawMap (image, collectVisibleSlices (screens, view), &ownSlices, true);
    return image;
}

//==============================================================================
void PixelMapExporter::exportInputMap (UiBehaviour& ui, const juce::File& setupFile, const juce::Array<Screen>& screens,
                                       juce::Point<int> compositionSize, const View& view)
{
    // These three checks leave renderInputMap nothing to refuse, so the callback always gets a
    // valid image to write.
    if (screens.isEmpty())
    {
        ui.showMessage ("Input Map", "There is nothing to map yet: no output setup with screens has been imported.",
                        { "OK" });
        return;
    }

    if (compositionSize.x < 1 || compositionSize.y < 1)
    {
        ui.showMessage ("Input Map", "There is nothing to map yet: the output setup gives the composition no size ("
                                         + describeSize (compositionSize) + " pixels).",
                        { "OK" });
        return;
    }

    if (! isSizeAllowed (compositionSize))
    {
        ui.showMessage ("Input Map", "The input map cannot be made: the composition's size of " + tooLargeMessage (compositionSize),
                        { "OK" });
        return;
    }

    // An empty lastFolder means nothing has been saved since the exporter was built, so the
    // desktop is offered first.
    if (lastFolder == juce::File())
        lastFolder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);

    const auto proposal = lastFolder.getChildFile (setupFile.getFullPathName() + ".png");
    // The chooser answers later, and the weak reference makes a callback that arrives after the
    // exporter is destroyed do nothing. Screens and view are captured by value, so the map shows
    // them as they were when the user was asked.
    juce::WeakReference<PixelMapExporter> self (this);
    auto* uiToAsk = &ui;

    ui.chooseFileToReplace (chooserTitle, proposal, "*.png",
                            [self, uiToAsk, screens, compositionSize, view] (const juce::File& chosen)
                            {
                                // An empty chosen file is ignored and nothing is written.
                                if (self != nullptr && chosen != juce::File())
                                    self->writeInputMap (*uiToAsk, chosen, self->renderInputMap (screens, compositionSize, view));
                            });
}

// The extension test ignores case, so "map.PNG" is kept as chosen while "map" becomes "map.png".
void PixelMapExporter::writeInputMap (UiBehaviour& ui, const juce::File& chosen, const juce::Image& image)
{
    // ".png" goes after the whole name: what follows a dot in "Map 12.05.2025" is the user's.
    const auto target = chosen.getFileName().endsWithIgnoreCase (".png") ? chosen
                                                                         : chosen.getSiblingFile (chosen.getFileName() + ".png");

    juce::WeakReference<PixelMapExporter> self (this);
    auto* uiToAsk = &ui;
    // The chooser asked about the chosen name only; a different file already there is the
    // user's to give up.
    ui.whenReplacingIsAgreed (chooserTitle, chosen, target, [self, uiToAsk, target, image]
    {
        if (self == nullptr)
            return;
        // On failure lastFolder stays unchanged; only a completed write moves it to the file's
        // folder.
        if (const auto written = writePng (target, image); written.failed())
        {
            uiToAsk->showMessage ("Input Map", describeFailure (target, written), { "OK" });
            return;
        }
        self->lastFolder = target.getParentDirectory();
    });
}

void PixelMapExporter::exportOutputMaps (UiBehaviour& ui, const juce::Array<Screen>& screens, const View& view)
{
    if (lastFolder == juce::File())
        lastFolder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);

    juce::WeakReference<PixelMapExporter> self (this);
    auto* uiToAsk = &ui;
    ui.chooseFolder (chooserTitle, lastFolder, [self, uiToAsk, screens, view] (const juce::File& folder)
    {
        if (self == nullptr || folder == juce::File())
            return;
        // The chosen folder is remembered before anything is written, so it is kept even when
        // every map fails.
        self->lastFolder = folder;
        self->writeOutputMaps (*uiToAsk, folder, screens, view);
    });
}

void PixelMapExporter::writeOutputMaps (UiBehaviour& ui, const juce::File& folder, const juce::Array<Screen>& screens,
                                        const View& view)
{
    const auto viewScreens = toSet (view.screens);
    juce::StringArray usedNames, problems;

    for (const auto& screen : screens)
    {
        const juce::Point<int> size (screen.outputWidth, screen.outputHeight);
        // Screens outside the view or without an output size are skipped silently; only a size
        // that is too large or a failed write is reported.
        if (viewScreens.count (screen.uniqueId) == 0 || size.x < 1 || size.y < 1)
            continue;

        if (! isSizeAllowed (size))
        {
            problems.add (screen.name + ": " + tooLargeMessage (size));
            continue;
        }

        // Names are reserved in screen order, so the first of two screens named alike gets the
        // plain name.
        const auto target = folder.getChildFile (unusedName (fileNameForScreen (screen.name), usedNames));
        if (const auto written = writePng (target, renderOutputMap (screens, screen, view)); written.failed())
            problems.add (screen.name + ": " + describeFailure (target, written));
    }

    // All problems are gathered and shown in one message after every screen has been tried, so one
    // failure does not stop the rest.
    if (! problems.isEmpty())
        ui.showMessage ("Output Map(s)", "Some output maps were not made:\r\n\r\n" + problems.joinIntoString ("\r\n"), { "OK" });
}
} // namespace vantor
