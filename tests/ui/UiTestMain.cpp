#include "ProcessHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Window tests run inside a real application, as the program does: that is where JUCE sets
    // up its X error handling and desktop. They run from initialise(), before the application's
    // message loop starts, so that the loops the tests pump are never nested inside a message
    // callback (JUCE's Linux event loop loses events when its dispatch is re-entered).
    class UiTestApplication : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "vantor_ui_tests"; }
        const juce::String getApplicationVersion() override { return "1.0.0"; }
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise (const juce::String&) override
        {
            setApplicationReturnValue (RUN_ALL_TESTS());
            quit();
        }

        void shutdown() override {}
        void anotherInstanceStarted (const juce::String&) override {}
        void systemRequestedQuit() override { quit(); }
    };
}

int main (int argc, char** argv)
{
    // A home of its own, never the account's (see ProcessHome): the window tests' models write
    // settings into Documents, and JUCE's desktop start asks GLib for the theme.
    ProcessHome home;
    testing::InitGoogleTest (&argc, argv);

    // Listing the tests (as CTest does at build time, without a display) needs no application.
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new UiTestApplication(); };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
