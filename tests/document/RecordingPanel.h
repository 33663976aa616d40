#pragma once

#include "model/PanelList.h"

#include <juce_core/juce_core.h>

namespace vantor
{
/** A panel that writes every hook it receives into a log shared by all panels of a test, as
    "<panel name>.<hook>", so a test sees both which hooks ran and in which order. */
class RecordingPanel : public UpdateableComponent
{
public:
    RecordingPanel (juce::String panelName, juce::StringArray& sharedLog) : name (std::move (panelName)), log (sharedLog) {}

    void stepsChanged() override { record ("steps"); }
    void sequencesChanged() override { record ("sequences"); }
    void screensChanged() override { record ("screens"); }
    void viewsChanged() override { record ("views"); }
    void viewContentsChanged() override { record ("viewContents"); }
    void zoomChanged() override { record ("zoom"); }
    void zoomToFitRequested() override { record ("zoomToFit"); }
    void savedStateChanged (const juce::String& documentName, bool isSaved) override
    {
        record ("saved(" + documentName + "," + (isSaved ? "1" : "0") + ")");
    }

private:
    void record (const juce::String& hook) { log.add (name + "." + hook); }

    juce::String name;
    juce::StringArray& log;
};

/** Two registered panels, "a" then "b", and the log they share. */
struct RecordingPanels
{
    RecordingPanels()
    {
        list.add (&a);
        list.add (&b);
    }

    /** The log so far as one line, then empties it. */
    juce::String take()
    {
        auto text = log.joinIntoString (" ");
        log.clear();
        return text;
    }

    juce::StringArray log;
    RecordingPanel a { "a", log };
    RecordingPanel b { "b", log };
    PanelList list;
};
} // namespace vantor
