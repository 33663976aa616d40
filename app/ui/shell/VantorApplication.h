#pragma once

#include "shell/SystemEndWatch.h"
#include "store/ProgramVersion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #include "shell/VBlankFallback.h"
#else
 #include "shell/XEventQueueWatch.h"
#endif

namespace vantor
{
class MainContentComponent;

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

    /** The system ends the program: a logout or a shutdown (SIGTERM, SIGHUP on Linux; the end
        of the Windows session, which JUCE passes on here). Nobody may be there to answer, so
        the edits and the exchange files are written at once and the program quits without a
        question. */
    void systemRequestedQuit() override;

    /** The user's way out (the close button, Ctrl+Q, the restart after an update): quits once
        the edits are on disk, asking first about edits whose save failed. */
    void userRequestedQuit();

    class MainWindow : public juce::DocumentWindow
    {
    public:
        MainWindow (const juce::String& name, juce::Colour background, int buttons);
        void closeButtonPressed() override;

        /** Hands the keyboard focus on to the content, which owns the keyboard map. */
        void focusGained (FocusChangeType cause) override;

        /** Passes the keys that reach the window itself on to the content's keyboard map. */
        bool keyPressed (const juce::KeyPress& key) override;

        /** Shrinks the window by its native frame, so that window and frame cover what the
            window covered alone. */
        void fitFrameInside();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    MainContentComponent* getContent() const;

    std::unique_ptr<SystemEndWatch> systemEndWatch;
   #if JUCE_WINDOWS
    std::unique_ptr<VBlankFallback> vBlankFallback;
   #else
    std::unique_ptr<XEventQueueWatch> xEventQueueWatch;
   #endif
    std::unique_ptr<MainWindow> mainWindow;
};
} // namespace vantor
