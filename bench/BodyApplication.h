#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vantor
{
/** A JUCE application that runs one body from initialise() and quits. */
class BodyApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "vantor_benchmark"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        body();
        quit();
    }

    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }

    static inline std::function<void()> body;
};

/** Runs `body` inside a JUCE application, as the program runs: that is where JUCE sets up its X
    error handling and desktop for windows. The body runs from initialise(), before the
    application's own message loop starts, so the loops it pumps are never nested inside a
    message callback. Returns the application's exit code. */
inline int runInsideApplication (int argc, char** argv, std::function<void()> body)
{
    BodyApplication::body = std::move (body);
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new BodyApplication(); };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
} // namespace vantor
