#pragma once

#include "store/ProgramVersion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #include "shell/VBlankFallback.h"
#else
 #include "shell/XEventQueueWatch.h"
#endif

namespace vantor
{
/** The desktop program: one instance, one full-screen main window. */
class VantorApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Vantor"; }
    const juce::String getApplicationVersion() override { return programVersion; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override;

    class MainWindow : public juce::DocumentWindow
    {
    public:
        MainWindow (const juce::String& name, juce::Colour background, int buttons);
        void closeButtonPressed() override;

        /** Hands the keyboard focus on to the content, which owns the keyboard map. */
        void focusGained (FocusChangeType cause) override;

        /** Shrinks the window by its native frame, so that window and frame cover what the
            window covered alone. */
        void fitFrameInside();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
   #if JUCE_WINDOWS
    std::unique_ptr<VBlankFallback> vBlankFallback;
   #else
    std::unique_ptr<XEventQueueWatch> xEventQueueWatch;
   #endif
    std::unique_ptr<MainWindow> mainWindow;
};
} // namespace vantor
