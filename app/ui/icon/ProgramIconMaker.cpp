// Writes the program's Windows icon file at build time:
//   ProgramIconMaker <output.ico>
// The icon is drawn from the program's own outline and colour (ProgramIcon), so no image file is
// kept in the sources; a cross build runs the one of a native build tree.

#include "icon/IconFile.h"
#include "icon/ProgramIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    // The sizes Windows picks from for title bars, the taskbar, Explorer's views and the
    // installed-programs list, at the usual display scales.
    constexpr int iconSizes[] { 16, 20, 24, 32, 40, 48, 64, 256 };

    bool writeIcon (const juce::File& target)
    {
        vantor::IconFile icon;
        for (auto size : iconSizes)
            if (! icon.add (vantor::ProgramIcon::draw (size)))
                return false;

        const auto bytes = icon.toBytes();
        return target.getParentDirectory().createDirectory()
            && target.replaceWithData (bytes.getData(), bytes.getSize());
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: ProgramIconMaker <output.ico>" << std::endl;
        return 2;
    }

    // The SVG outline is read through juce_gui_basics' drawables, which want JUCE set up.
    const juce::ScopedJuceInitialiser_GUI initialiser;
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! writeIcon (target))
    {
        std::cerr << "ProgramIconMaker: could not write " << target.getFullPathName() << std::endl;
        return 1;
    }
    return 0;
}
