#include "setup/OutputSetupContent.h"

#include "io/XmlFileReader.h"
#include "setup/OutputSetupReader.h"

namespace vantor
{
OutputSetupContent OutputSetupContent::read (const juce::File& setupFile, const Progress& progress)
{
    const auto goOn = [&progress] (float fraction) { return ! progress || progress (fraction); };

    // The parse is most of the work and cannot report inside itself; building the trees, which
    // comes next, is spread over the rest of the bar.
    constexpr float parsed = 0.6f;
    OutputSetupContent content;
    // What a setup that names no size has, so content that is not readable still says one.
    content.compositionSize = readCompositionSize (nullptr);
    if (! goOn (0.0f))
        return content;

    auto setup = XmlFileReader::parseFile (setupFile);
    if (setup == nullptr || ! goOn (parsed))
        return content;

    content.screens = readOutputSetupScreens (setup.get());
    content.compositionSize = readCompositionSize (setup.get());
    // The parsed text is several times the file: it goes before the trees are built.
    setup.reset();
    content.storedScreens.resize (content.screens.size());
    for (int i = 0; i < content.screens.size(); ++i)
    {
        if (! goOn (parsed + (1.0f - parsed) * (float) i / (float) content.screens.size()))
            return { false, {}, {}, {}, content.compositionSize, {}, {}, {}, {}, {} };
        content.screenTrees.add (content.screens.getReference (i).toValueTree (content.storedScreens.getReference (i)));
    }

    content.readable = true;
    return content;
}
} // namespace vantor
