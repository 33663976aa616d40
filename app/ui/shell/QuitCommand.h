#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The keyboard's way out of the program: Ctrl+Q, in the main window and in any dialog in front
    of it, leaves through the same door as the title bar's close button. */
class QuitCommand
{
public:
    /** Ctrl+Q (KeyPress equality wants exactly these modifiers and ignores the letter's case). */
    static inline const juce::KeyPress key { 'q', juce::ModifierKeys::ctrlModifier, 0 };

    /** Asks the running program to quit as its user does (VantorApplication::userRequestedQuit). */
    static void perform();

private:
    QuitCommand() = delete;
};
} // namespace vantor
