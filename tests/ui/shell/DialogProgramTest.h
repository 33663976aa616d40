#pragma once

#include "ProgramTest.h"
#include "XdoTool.h"

/** A whole-program test that meets the program's dialogs: each is a window of its own, named
    by its title, with its buttons in a band along its foot. */
class DialogProgramTest : public ProgramTest
{
protected:
    static constexpr const char* saveErrorTitle = "Oh no! Save error...";
    static constexpr const char* questionTitle = "Your edits aren't saved";
    static constexpr const char* loadErrorTitle = "Oh no! Load error...";

    /** The program's one dialog with this title, once it is there; 0 when none came. */
    unsigned long waitForDialog (RunningProgram& program, const juce::String& title)
    {
        unsigned long dialog = 0;
        waitUntil ([&]
        {
            const auto found = desktop.findWindows (title, program.getProcess().getPid());
            dialog = found.size() == 1 ? found.getFirst() : 0;
            return dialog != 0;
        }, 10000);
        return dialog;
    }

    /** The top-most of the program's dialogs with this title (X lists windows from the bottom
        of the stack up), once there is one; 0 when none came. */
    unsigned long waitForTopDialog (RunningProgram& program, const juce::String& title)
    {
        unsigned long dialog = 0;
        waitUntil ([&]
        {
            dialog = desktop.findWindows (title, program.getProcess().getPid()).getLast();
            return dialog != 0;
        }, 10000);
        return dialog;
    }

    /** Starts the program without waiting for its main window, which a dialog at start-up
        keeps from taking the focus, and waits for that dialog. A start that lost the program's
        lock to another instance ends at once, before it reads anything, and is made again. */
    unsigned long startShowing (std::unique_ptr<RunningProgram>& program, const juce::String& title)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            program = std::make_unique<RunningProgram> (show, desktop, build);
            unsigned long dialog = 0;
            waitUntil ([&]
            {
                const auto found = desktop.findWindows (title, program->getProcess().getPid());
                dialog = found.size() == 1 ? found.getFirst() : 0;
                return dialog != 0 || ! program->getProcess().isRunning();
            }, 20000);
            if (dialog != 0 || program->getProcess().isRunning())
                return dialog;
        }
        return 0;
    }

    /** Whether the dialog's title is on screen: its band holds light grey text, which the main
        window's tiles and lines below it never show. */
    bool showsTitle (RunningProgram& program, juce::Rectangle<int> bounds)
    {
        const auto shot = program.screenshot();
        for (int y = bounds.getY() + 40; y < bounds.getY() + 80; y += 2)
            for (int x = bounds.getX() + 40; x < bounds.getX() + 200; x += 2)
            {
                const auto pixel = shot.getPixelAt (x, y);
                if (pixel.getBrightness() > 0.4f && pixel.getSaturation() < 0.15f)
                    return true;
            }
        return false;
    }

    /** Presses a dialog's right-most button, the first one it was given, once it is drawn. */
    bool pressFirstButton (RunningProgram& program, unsigned long dialog, const juce::String& title)
    {
        const auto bounds = desktop.getScreenBounds (dialog);
        return ! bounds.isEmpty() && waitUntil ([&] { return showsTitle (program, bounds); })
            && program.click ({ bounds.getRight() - 60, bounds.getBottom() - 45 })
            && waitUntilClosed (program, dialog, title);
    }

    bool waitUntilClosed (RunningProgram& program, unsigned long dialog, const juce::String& title)
    {
        return waitUntil ([&] { return desktop.getScreenBounds (dialog).isEmpty()
                                       || desktop.findWindows (title, program.getProcess().getPid()).isEmpty(); });
    }

    /** Presses the dialog's button `index` (0 = the first, right-most) from the keyboard: the
        first has the focus when the dialog opens, and Tab moves it on to the next. */
    bool pressButton (RunningProgram& program, unsigned long dialog, const juce::String& title, int index)
    {
        const auto bounds = desktop.getScreenBounds (dialog);
        if (bounds.isEmpty() || ! waitUntil ([&] { return showsTitle (program, bounds); }))
            return false;
        for (int i = 0; i < index; ++i)
            if (! program.key ("Tab"))
                return false;
        return program.key ("Return") && waitUntilClosed (program, dialog, title);
    }

    /** Answers the program's file chooser with this file: its path typed into the chooser's
        file name box, which takes it as the folder and the name, then confirmed there. */
    bool chooseFile (RunningProgram& program, const juce::File& file)
    {
        const auto chooser = waitForDialog (program, chooserTitle);
        const auto bounds = desktop.getScreenBounds (chooser);
        // Drawn once its folder box shows its light text where a dialog's title would be; the
        // name box runs along its foot, above its buttons.
        return ! bounds.isEmpty() && waitUntil ([&] { return showsTitle (program, bounds); })
            && program.click ({ bounds.getCentreX(), bounds.getBottom() - 63 })
            && program.key ("ctrl+a")
            && XdoTool::run ({ "type", "--delay", "20", file.getFullPathName() })
            && program.key ("Return")
            && program.key ("Return")
            && waitUntilClosed (program, chooser, chooserTitle);
    }

    static constexpr const char* chooserTitle = "Save file as...";
};
