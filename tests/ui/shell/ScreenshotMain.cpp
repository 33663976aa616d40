// Takes the README's picture of the program: the fixture stage show, a few slices lit in the
// first step and the Sequences panel open. Run it through scripts/screenshot.sh, which gives it a
// virtual display of 1920 x 1080 (and, for the Windows build's picture, names that build and its
// Wine prefix).

#include "RunningProgram.h"
#include "ScreenRegions.h"
#include "WindowsProgram.h"
#include "XdoTool.h"

#include "lookandfeel/Palette.h"

#include <iostream>

namespace
{
    int fail (const char* why)
    {
        std::cerr << "screenshot: " << why << "\n";
        return 1;
    }

    bool writePng (const juce::Image& image, const juce::File& target)
    {
        target.deleteFile();
        juce::FileOutputStream stream (target);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: vantor_program_screenshot <output.png>");

    juce::ScopedJuceInitialiser_GUI juce;
    auto& desktop = XDesktop::shared();
    if (! desktop.isOpen())
        return fail ("no X display");

    ScratchShow show;
    RunningProgram program (show, desktop, WindowsProgram::isAvailable() ? ProgramBuild::windows : ProgramBuild::native);
    if (! program.waitUntilReady())
        return fail ("the program did not start");

    juce::Array<juce::Rectangle<int>> slices;
    waitUntil ([&]
    {
        slices = ScreenRegions::find (program.screenshot(), vantor::Palette::flatAccentDarkColour, program.getCanvasArea(), 500);
        return slices.size() == 22;
    }, 5000);
    if (slices.size() != 22)
        return fail ("the canvas does not show the fixture's slices");

    // A diagonal across the wall and one riser, then the sequence list beside the side bar (its
    // tab is the third, 50 rows apiece below the toolbar's 50).
    for (auto index : { 0, 7, 14, 19 })
        program.click (slices[index].getCentre());
    program.click (program.getScreenBounds().getPosition() + juce::Point<int> { 60, 175 });
    XdoTool::run ({ "mousemove", "1900", "1000" });
    juce::Thread::sleep (1000);

    const auto image = program.screenshot();
    program.key ("ctrl+q");
    program.getProcess().waitForExit (10000);

    return writePng (image, juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])) ? 0 : fail ("cannot write the picture");
}
