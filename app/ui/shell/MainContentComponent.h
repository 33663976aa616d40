#pragma once

#include "canvas/CanvasContainer.h"
#include "canvas/Preview.h"
#include "canvas/ResizableGridComponent.h"
#include "canvas/ZoomportComponent.h"
#include "lookandfeel/OrlaneLookAndFeel.h"
#include "AppModel.h"
#include "sequencer/Sequencer.h"
#include "sequencer/ToolbarComponent.h"
#include "sidebar/SideBarComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
/** The main window's content. It owns the application model and the interface, registers the
    panels with the model before the document is brought into use, lays them out, keeps the
    keyboard focus and owns the program-wide keyboard map. It is a panel itself: it applies the
    model's zoom to the canvas. It sizes itself to the main display's user area.

    Its look and feel becomes the program's default before any child is built that reads it. */
class MainContentComponent : public juce::Component,
                             public UpdateableComponent,
                             private juce::Timer,
                             public juce::ComponentListener,
                             private juce::FocusChangeListener
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** The keyboard map. Every key that reaches it is consumed, mapped or not. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** The side bar's open-panel holder moved, resized, appeared or vanished. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component& component) override;

    void zoomChanged() override;
    void zoomToFitRequested() override;

    /** Without screens, shows over the canvas where the output setup was looked for and what is
        expected there; with screens, nothing. */
    void screensChanged() override;

    /** Ctrl+C: the active step's slices become the clipboard. */
    void copyActiveStep();

    /** Ctrl+V: the active step lights the clipboard's slices; an empty clipboard does nothing. */
    void pasteStep();

    /** Slides the sequencer (in 100 ms) to start beside an open side panel that reaches down to
        it, keeping its right edge; back to the left when the panel is gone. */
    void moveSequencerBesidePanel (juce::Component& panel);

    /** Ctrl+Q, the close button and the system's request: quits once the document's edits are
        on disk, or the user chose what happens to those whose save failed. */
    void quit();

    /** The system's request to end the program (a logout, a shutdown, the end of the Windows
        session): the edits and the exchange files are written now and the program quits,
        without a question, as nobody may be there to answer it. */
    void quitWithoutAsking();

    /** Shows or hides the grid editor and switches the grid part's editing flag. */
    void setGridEditMode (bool on);

private:
    void timerCallback() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void takeFocusWhenShowing();
    bool hasSystemFocus() const;
    void layOutSetupNotice();

    void previousStep();
    void nextStep();
    void removeOneStep();
    void addOneStep();
    void previousSequence();
    void nextSequence();
    void removeLastSequence();
    void addSequence();
    void undo();
    void redo();

    // Built first and destroyed last: every panel below reads it until it dies, and it sends
    // nothing while it is destroyed.
    std::unique_ptr<AppModel> appModel;
    std::unique_ptr<ZoomportComponent> zoomport;
    CanvasContainer* canvas = nullptr;               // owned by the zoomport
    Preview* preview = nullptr;                      // owned by the canvas
    ResizableGridComponent* gridComponent = nullptr; // owned by the canvas
    std::unique_ptr<Sequencer> sequencer;
    OrlaneLookAndFeel lookAndFeel;
    SideBarComponent sideBar;
    ToolbarComponent toolbar;
    // The program's look and feel sizes a label's font to its height and keeps it to a line or
    // two; the notice wants a plain reading size that wraps.
    juce::LookAndFeel_V4 noticeLookAndFeel;
    juce::Label setupNotice;
    juce::Array<juce::int64> stepClipboard;
    // The window that held the keyboard focus last: whether it closed tells why the focus left.
    juce::Component::SafePointer<juce::Component> windowWithFocus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
} // namespace vantor
